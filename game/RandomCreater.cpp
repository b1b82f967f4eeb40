/*
 * Fills a box by trial: CreateObject draws a template and a point, CheckBlock probes the point
 * from above, and PlaceCopy puts a copy on it if it is free. The copies are recorded in items,
 * which Clear empties at the start of the next run. The templates are active only while a run
 * lasts.
 */
#include "game/RandomCreater.h"

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "util/Extension.h"

namespace {
constexpr const char* kTag = "RandomCreater";
}  // namespace

void RandomCreater::CreateObject() {
    Clear();
    SetTemplatesActive(true);
    int n = static_cast<int>(templateList.size());
    if (count > 0 && n == 0)
        engine::Log::Error(kTag, LevelName() + ": no templates to place; nothing is placed");
    int blockedInARow = 0;
    // The loop header has no increment because i counts copies placed, not draws; a blocked point
    // costs a draw and leaves i alone.
    for (int i = 0; n > 0 && i < count;) {
        // The last template is never drawn; with one or two the first is always used.
        int index = engine::Random::Range(0, n - 1);
        // A missing corner marker counts as the origin, so the box then stretches from there to
        // the other marker.
        glm::vec3 point = Extension::Random(glm::vec3(0), minRange ? minRange->position() : glm::vec3(0),
                                            maxRange ? maxRange->position() : glm::vec3(0));
        if (CheckBlock(point)) {
            // Without this limit a fully covered box would keep the loop running for ever. Any
            // free point sets the count back to 0, so only an unbroken run of maxBlockedDraws ends
            // the placement.
            if (++blockedInARow >= maxBlockedDraws) {
                engine::Log::Error(kTag, LevelName() + ": " + std::to_string(maxBlockedDraws) +
                                             " blocked draws in a row; placed " + std::to_string(i) + " of " +
                                             std::to_string(count) + " and stopped");
                break;
            }
            continue;
        }
        blockedInARow = 0;
        if (!templateList[index]) {
            engine::Log::Error(kTag,
                               LevelName() + ": template " + std::to_string(index) + " is missing; stopped");
            // Leaves only the loop: the copies already placed stay in items, and the templates are
            // still switched off below.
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
        // x is fixed at -90 and y carried over from the copy; only z is random, in whole degrees.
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

// Sweeps a sphere straight down from kProbeHeight above the point, so a point at y 0 is probed
// from y 25. Only the first hit is judged: a blocking object beneath something on another layer
// does not count, and hitting nothing means the point is free.
bool RandomCreater::CheckBlock(const glm::vec3& center) const {
    engine::RaycastHit hit;
    glm::vec3 origin = center + glm::vec3(0, kProbeHeight, 0);
    if (!engine::Physics::SphereCast(origin, kProbeRadius, {0, -1, 0}, hit)) return false;
    if (!hit.gameObject || hit.gameObject->layer() != kBlockingLayer) return false;
    engine::Log::Debug(kTag, "Test " + hit.gameObject->name());
    return true;
}

void RandomCreater::Clear() {
    const std::string parentName = parent ? parent->gameObject()->name() : std::string();
    for (auto& item : items) {
        if (!item) continue;
        // A copy that bears the parent's name is left in the scene, although it drops out of items
        // like the rest.
        if (item->name() != parentName) engine::DestroyImmediate(item.Get());
    }
    items.clear();
}
