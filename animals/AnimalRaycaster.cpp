#include "animals/AnimalRaycaster.h"

#include "animals/MountAnimalController.h"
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
    _probeTransforms.clear();
    for (RayDirection* probe : gameObject()->GetComponentsInChildren<RayDirection>()) {
        directions.emplace_back(probe);
        _probeTransforms.push_back({probe, probe->transform()});
    }
    engine::Transform* parent = transform()->parent();
    _mountAnimalController = parent ? parent->gameObject()->GetComponent<MountAnimalController>() : nullptr;
    if (_mountAnimalController) _mountAnimalController->SetAnimalRaycaster(this);
    directionDistance = GameManager::Settings().animalDefaultDetectDistance;
}

bool AnimalRaycaster::Raycaster(engine::GameObject*& result, RayDirection*& resultDirection, float distance,
                                const std::vector<std::string>* tags) const {
    const std::vector<std::string>& wanted = tags ? *tags : targets;
    const engine::Transform* parent = transform()->parent();
    const engine::GameObject* self = parent ? parent->gameObject() : nullptr;
    for (size_t i = 0; i < directions.size(); ++i) {
        RayDirection* p = directions[i].Get();
        if (!p) continue;
        engine::RaycastHit hit;
        engine::Transform* t = TransformOf(i, p);
        if (!engine::Physics::Raycast(t->position(), t->forward(), hit, distance)) continue;
        if (!hit.gameObject || hit.gameObject == self) continue;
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

engine::Transform* AnimalRaycaster::TransformOf(size_t index, const RayDirection* probe) const {
    // `directions` is open to change after Start: a probe put in since is looked up the long way.
    if (index < _probeTransforms.size() && _probeTransforms[index].probe == probe)
        return _probeTransforms[index].transform;
    return probe->transform();
}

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
    if (animal) animal->NewDirection({0, TurnAwayFrom(probe->direction), 0}, {});
}

}  // namespace Vexhollow
