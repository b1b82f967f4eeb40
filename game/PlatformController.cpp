/*
 * Builds the row by chaining: each new tile is placed relative to the one before it, and
 * _platformList holds the row so that Clear can remove it before the next build.
 */
#include "game/PlatformController.h"

#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"

void PlatformController::CreatePlatform() {
    Clear();
    if (!basePlatform) {
        engine::Log::Error("PlatformController", gameObject()->name() + ": no ground tile to lay");
        return;
    }
    // Switched on only while it is copied; the last step switches it off, so the source tile does
    // not stay active beside its copies.
    basePlatform->SetActive(true);
    _platformMesh = basePlatform->GetComponent<engine::MeshRenderer>();
    glm::vec3 size = BasePlatformSize();
    engine::Log::Debug("PlatformController", "Platform Size !" + std::to_string(size.x));
    // The step down the track (z) is measured with the tile mesh's x extent.
    for (int i = 0; i < startPlatformCount; ++i) {
        engine::GameObject* tile = engine::Instantiate(*basePlatform, transform());
        // The first tile stays where Instantiate puts it. With size.x 10 and ofsetX 0.5, the next
        // ones lie 10.5 and 21 further along z.
        if (!_platformList.empty()) {
            glm::vec3 last = _platformList.back()->transform()->position();
            tile->transform()->SetPosition(last + glm::vec3(0, 0, size.x + ofsetX));
        }
        _platformList.push_back(tile);
    }
    basePlatform->SetActive(false);
}

glm::vec3 PlatformController::BasePlatformSize() const {
    if (_platformMesh && _platformMesh->mesh()) return _platformMesh->mesh()->bounds().size();
    // Without a mesh the size is zero, and the tiles are spaced by ofsetX alone.
    return glm::vec3(0);
}

void PlatformController::Clear() {
    for (auto& tile : _platformList)
        if (tile) engine::DestroyImmediate(tile.Get());
    _platformList.clear();
}
