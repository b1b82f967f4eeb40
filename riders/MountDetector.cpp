#include "riders/MountDetector.h"

#include "animals/MountAnimalController.h"
#include "engine/physics/Collider.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

bool MountDetector::TryGetMount(MountAnimalController*& result) const {
    result = selectMount.Get();
    return result != nullptr;
}

// A dead rider is done with landings, wherever its leap left it.
bool MountDetector::RiderFlies() const {
    return player && player->isFly && player->Alive();
}

void MountDetector::Update() {
    if (projector) projector->SetActive(RiderFlies());
    if (player && !player->Alive()) DropSelection();
}

void MountDetector::DropSelection() {
    MountAnimalController* selected = selectMount.Get();
    if (!selected) return;
    if (!selected->isFull) selected->SetDefaultMaterial();
    selectMount = nullptr;
}

MountAnimalController* MountDetector::AnimalOf(engine::Collider& other) const {
    engine::GameObject* go = other.gameObject();
    if (!go || !go->CompareTag(detectTag)) return nullptr;
    return go->GetComponent<MountAnimalController>();
}

void MountDetector::Select(engine::Collider& other) {
    MountAnimalController* animal = AnimalOf(other);
    if (!animal || animal->isFull) return;
    if (MountAnimalController* previous = selectMount.Get()) previous->SetDefaultMaterial();
    selectMount = animal;
    animal->SetMaterial();
}

void MountDetector::OnTriggerEnter(engine::Collider& other) {
    if (!RiderFlies()) return;
    Select(other);
}

void MountDetector::OnTriggerStay(engine::Collider& other) {
    if (!RiderFlies() || selectMount) return;
    Select(other);
}

void MountDetector::OnTriggerExit(engine::Collider& other) {
    if (!RiderFlies()) return;
    MountAnimalController* animal = AnimalOf(other);
    if (!animal || animal != selectMount.Get()) return;
    animal->SetDefaultMaterial();
    selectMount = nullptr;
}

}  // namespace Dustvane::Script
