#include "game/RandomCreater.h"

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Physics.h"
#define HERD_HAS_PHYSICS 1
#endif

namespace {
constexpr const char* kTag = "RandomCreater";

glm::vec3 RandomPointInBox(const glm::vec3& min, const glm::vec3& max) {
    float x = engine::Random::Range(min.x, max.x);
    float y = engine::Random::Range(min.y, max.y);
    float z = engine::Random::Range(min.z, max.z);
    return {x, y, z};
}
}  // namespace

void RandomCreater::CreateObject() {
    Clear();
    SetTemplatesActive(true);
    int n = static_cast<int>(templateList.size());
    int blockedInARow = 0;
    for (int i = 0; i < count;) {
        // The last template is never drawn; with one or two the first is always used.
        int index = engine::Random::Range(0, n - 1);
        glm::vec3 point = RandomPointInBox(minRange ? minRange->position() : glm::vec3(0),
                                           maxRange ? maxRange->position() : glm::vec3(0));
        if (CheckBlock(point)) {
            if (++blockedInARow >= maxBlockedDraws) {
                engine::Log::Error(kTag, LevelName() + ": " + std::to_string(maxBlockedDraws) +
                                             " blocked draws in a row; placed " + std::to_string(i) + " of " +
                                             std::to_string(count) + " and stopped");
                break;
            }
            continue;
        }
        blockedInARow = 0;
        if (index >= n || !templateList[index]) {
            engine::Log::Error(kTag, LevelName() + ": no template to place; stopped");
            break;
        }
        items.push_back(PlaceCopy(*templateList[index], point));
        ++i;
    }
    SetTemplatesActive(false);
}

engine::GameObject* RandomCreater::PlaceCopy(const engine::GameObject& original, const glm::vec3& point) {
    engine::GameObject* copy = engine::Instantiate(original);
    engine::Transform* t = copy->transform();
    t->SetPosition(point);
    t->SetForward({0, 0, 1});
    t->SetParent(parent.Get(), true);
    if (isRandomRotate) {
        float y = t->localEulerAngles().y;
        t->SetEulerAngles({-90.0f, y, static_cast<float>(engine::Random::Range(0, 359))});
    }
    return copy;
}

void RandomCreater::SetTemplatesActive(bool active) {
    for (auto& t : templateList)
        if (t) t->SetActive(active);
}

std::string RandomCreater::LevelName() const {
    return transform()->root()->gameObject()->name();
}

bool RandomCreater::CheckBlock(const glm::vec3& center) const {
#ifdef HERD_HAS_PHYSICS
    engine::RaycastHit hit;
    glm::vec3 origin = center + glm::vec3(0, kProbeHeight, 0);
    if (!engine::Physics::SphereCast(origin, kProbeRadius, {0, -1, 0}, hit)) return false;
    if (!hit.gameObject || hit.gameObject->layer() != kBlockingLayer) return false;
    engine::Log::Info(kTag, "Test " + hit.gameObject->name());
    return true;
#else
    (void)center;
    return false;
#endif
}

void RandomCreater::Clear() {
    const std::string parentName = parent ? parent->gameObject()->name() : std::string();
    for (auto& item : items) {
        if (!item) continue;
        if (item->name() != parentName) engine::DestroyImmediate(item.Get());
    }
    items.clear();
}
