/*
 * Casts rays from child probes and turns the first tagged hit into a yaw request for the animal on
 * the parent object. Start gathers the probes and registers with that animal; Update then casts
 * with the component's own distance and tags, while other callers pass theirs to Raycaster. Probe
 * poses are cached in step with the probe list, so most rays need just this object's transform,
 * and are retaken when its count of child changes moves.
 */
#include "animals/AnimalRaycaster.h"

#include "animals/MountAnimalController.h"
#include "engine/core/Prefetch.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"

namespace Vexhollow {

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelManager;
using Dustvane::Script::MountAnimalController;

void AnimalRaycaster::Start() {
    directions.clear();
    for (RayDirection* probe : gameObject()->GetComponentsInChildren<RayDirection>())
        directions.emplace_back(probe);
    KeepProbePoses();
    engine::Transform* parent = transform()->parent();
    _mountAnimalController = parent ? parent->gameObject()->GetComponent<MountAnimalController>() : nullptr;
    // The controller's side of this call also sets isActive, so without a controller on the parent
    // the flag stays as it was.
    if (_mountAnimalController) _mountAnimalController->SetAnimalRaycaster(this);
    directionDistance = GameManager::Settings().animalDefaultDetectDistance;
}

void AnimalRaycaster::PrefetchFrameReads(int step) const {
    if (step == 0) {
        if (!directions.empty())
            engine::PrefetchLines(directions.data(), 0, directions.size() * sizeof(directions[0]));
        return;
    }
    for (const engine::Ref<RayDirection>& probe : directions)
        probe.Prefetch(0);
    if (!_probes.poses.empty())
        engine::PrefetchLines(_probes.poses.data(), 0, _probes.poses.size() * sizeof(_probes.poses[0]));
}

bool AnimalRaycaster::Raycaster(engine::GameObject*& result, RayDirection*& resultDirection, float distance,
                                const std::vector<std::string>* tags) const {
    const std::vector<std::string>& wanted = tags ? *tags : targets;
    // This comes before the first RayOf, which uses a kept pose without asking whether the probe
    // has moved since.
    if (transform()->childChanges() != _probes.takenAt) KeepProbePoses();
    for (size_t i = 0; i < directions.size(); ++i) {
        RayDirection* p = directions[i].Get();
        if (!p) continue;
        glm::vec3 origin, direction;
        RayOf(i, p, origin, direction);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, direction, hit, distance)) continue;
        const engine::Transform* parent = transform()->parent();
        // Only the nearest hit counts: a ray stopped by the animal itself is given up, not
        // continued behind it, and the next probe gets its turn.
        if (!hit.gameObject || (parent && hit.gameObject == parent->gameObject())) continue;
        for (const std::string& tag : wanted) {
            if (hit.gameObject->CompareTag(tag)) {
                result = hit.gameObject;
                resultDirection = p;
                return true;
            }
        }
    }
    result = nullptr;
    resultDirection = nullptr;
    return false;
}

void AnimalRaycaster::KeepProbePoses() const {
    // Only a probe on a child of the prober can be read from the prober's pose; the others (and probes put
    // into `directions` since) are looked at themselves.
    _probes.poses.clear();
    for (const engine::Ref<RayDirection>& ref : directions) {
        const RayDirection* probe = ref.Get();
        engine::Transform* t = probe ? probe->transform() : nullptr;
        if (!t || t->parent() != transform()) {
            // An empty entry keeps poses aligned with directions, and its null probe can never
            // equal the live one RayOf compares it with.
            _probes.poses.push_back({nullptr, {}});
            continue;
        }
        t->SetReportsToParent(true);
        _probes.poses.push_back({probe, t->localPose()});
    }
    _probes.takenAt = transform()->childChanges();
}

void AnimalRaycaster::RayOf(size_t index, const RayDirection* probe, glm::vec3& origin,
                            glm::vec3& direction) const {
    // The size test covers probes appended since the poses were taken, the pointer test an entry
    // replaced at the same index.
    if (index < _probes.poses.size() && _probes.poses[index].probe == probe) {
        const engine::Transform::LocalPose& local = _probes.poses[index].local;
        origin = transform()->ChildPosition(local);
        direction = engine::Transform::Forward(transform()->ChildRotation(local));
        return;
    }
    const engine::Transform* t = probe->transform();
    origin = t->position();
    direction = t->forward();
}

// The result is added to the current yaw: at a heading of 10 degrees, an obstacle on the right
// gives 10 - 30 = -20.
float AnimalRaycaster::TurnAwayFrom(IDirection side) {
    switch (side) {
        case IDirection::right:
            return -kSideTurn;
        case IDirection::left:
            return kSideTurn;
        case IDirection::middle:
            return engine::Random::Range(0, 2) == 0 ? kMiddleTurn : -kMiddleTurn;
    }
    return 0;
}

void AnimalRaycaster::Update() {
    if (!LevelManager::RaceRunning() || !isActive) return;
    MountAnimalController* animal = _mountAnimalController.Get();
    if (animal && animal->asleep()) return;
    engine::GameObject* obstacle = nullptr;
    RayDirection* probe = nullptr;
    if (!Raycaster(obstacle, probe, directionDistance)) return;
    // NewDirection kills the turn under way, so while a probe keeps seeing an obstacle, each frame
    // starts a new 0.2 s tween from the heading reached so far.
    if (animal) animal->NewDirection({0, TurnAwayFrom(probe->direction), 0}, {});
}

}  // namespace Vexhollow
