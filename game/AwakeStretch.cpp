#include "game/AwakeStretch.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

void AwakeStretch::AddRider(float z, float jumpDistance) {
    fromZ = std::min(fromZ, z - kBehindRider);
    toZ = std::max(toZ, z + kAheadRiderLeaps * std::max(jumpDistance, 0.0f));
}

void AwakeStretch::AddCamera(float z, float visibleAhead) {
    fromZ = std::min(fromZ, z - kBehindCamera);
    toZ = std::max(toZ, z + std::max(visibleAhead, 0.0f));
}

AwakeStretch AwakeStretch::OfRace(const LevelManager& levels, const engine::Camera* camera,
                                  float jumpDistance) {
    AwakeStretch stretch;
    for (const auto& ref : levels.playerMovements) {
        const PlayerMovement* rider = ref.Get();
        if (!rider || !rider->Alive() || rider->Finished()) continue;
        stretch.AddRider(rider->transform()->position().z, jumpDistance);
    }
    if (camera) {
        float visible = camera->settings.fog ? camera->settings.fogEnd : camera->farClip;
        stretch.AddCamera(camera->transform()->position().z, visible);
    }
    return stretch;
}

}  // namespace Dustvane::Script
