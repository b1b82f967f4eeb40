/*
 * Trigger callbacks maintain one selection, and the frame methods turn it into a marker. Enter,
 * stay and exit events change `selectMount` only while the rider is alive and flying; Update
 * switches the markers and clears a dead rider's selection, then LateUpdate places the shown
 * marker. CanLandOn is tested both when an animal is selected and when the target is read, because
 * a selected animal can fill up in between.
 */
#include "riders/MountDetector.h"

#include <glm/glm.hpp>

#include "animals/MountAnimalController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/LevelManager.h"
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

bool MountDetector::OwnerIsBot() const {
    return player && player->isBot;
}

engine::GameObject* MountDetector::ShownMarker() const {
    return OwnerIsBot() && botProjector ? botProjector.Get() : projector.Get();
}

engine::GameObject* MountDetector::HiddenMarker() const {
    engine::GameObject* shown = ShownMarker();
    // With both references on one object, or both empty, there is nothing to hide; returning null
    // keeps Update from switching off the marker it has just switched on.
    engine::GameObject* other = shown == projector.Get() ? botProjector.Get() : projector.Get();
    return other == shown ? nullptr : other;
}

void MountDetector::Highlight(MountAnimalController& animal, bool on) const {
    if (OwnerIsBot()) return;
    if (on)
        animal.SetMaterial();
    else
        animal.SetDefaultMaterial();
}

void MountDetector::Start() {
    // Read before PlaceMarker first moves the marker. A bot's own marker uses this rest position
    // too.
    if (projector) markerRest_ = projector->transform()->localPosition();
    // The marker is placed in world terms through the detector's inverse, which the transform makes on first
    // use: made here, a race frame never allocates it.
    transform()->worldToLocalMatrix();
}

void MountDetector::Update() {
    if (engine::GameObject* marker = ShownMarker()) marker->SetActive(RiderFlies());
    if (engine::GameObject* other = HiddenMarker()) other->SetActive(false);
    if (player && !player->Alive()) DropSelection();
}

MountAnimalController* MountDetector::LandingTarget() const {
    MountAnimalController* selected = selectMount.Get();
    return CanLandOn(selected) ? selected : nullptr;
}

void MountDetector::LateUpdate() {
    engine::GameObject* marker = ShownMarker();
    if (!marker) return;
    if (!RiderFlies()) {
        marker->SetActive(false);
        return;
    }
    MountAnimalController* target = LandingTarget();
    PlaceMarker(*marker, target);
    if (OwnerIsBot() && botProjector) {
        // Only on its own target, and never beside the player's: one lit ring reads as the player's.
        marker->SetActive(target && !CrowdsThePlayersTarget(marker->transform()->position()));
        return;
    }
    marker->SetActive(true);
    const engine::MaterialPtr& look = target ? targetMaterial : searchMaterial;
    auto* ring = look ? marker->GetComponent<engine::MeshRenderer>() : nullptr;
    if (ring && ring->material() != look) ring->SetMaterial(look);
}

// On the target's ground spot, at the height the marker keeps above the detector; else back on the detector.
void MountDetector::PlaceMarker(engine::GameObject& marker, const MountAnimalController* target) const {
    engine::Transform* t = marker.transform();
    if (!target) {
        t->SetLocalPosition(markerRest_);
        return;
    }
    glm::vec3 on = target->transform()->position();
    // The animal's own height is ignored: with the detector at y 0.5 and a rest height of 0.1, the
    // marker sits at 0.6.
    on.y = transform()->position().y + markerRest_.y;
    t->SetPosition(on);
}

bool MountDetector::CrowdsThePlayersTarget(const glm::vec3& spot) const {
    LevelManager* levels = LevelManager::Instance;
    PlayerMovement* self = levels ? levels->selfPlayer.Get() : nullptr;
    MountDetector* theirs = self ? self->mountDetector.Get() : nullptr;
    // A detector is never compared with itself, or its own marker would count as crowding at
    // distance 0.
    engine::GameObject* shown = theirs && theirs != this ? theirs->ShownMarker() : nullptr;
    if (!shown || !shown->activeInHierarchy()) return false;
    glm::vec3 d = shown->transform()->position() - spot;
    d.y = 0;
    // Height is dropped first, so an offset of (1, 5, 2) measures about 2.24 and crowds, while
    // exactly 3 does not.
    return glm::length(d) < kBotRingClearance;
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

bool MountDetector::CanLandOn(const MountAnimalController* animal) const {
    // Without a player only the null and full tests apply.
    return animal && !animal->isFull && !(player && animal == player->oldMountAnimal());
}

void MountDetector::Select(engine::Collider& other) {
    MountAnimalController* animal = AnimalOf(other);
    if (!CanLandOn(animal)) return;
    // The old highlight goes off before the new one comes on, so an animal that enters again while
    // selected ends up lit.
    if (MountAnimalController* previous = selectMount.Get()) Highlight(*previous, false);
    selectMount = animal;
    Highlight(*animal, true);
}

void MountDetector::OnTriggerEnter(engine::Collider& other) {
    if (!RiderFlies()) return;
    Select(other);
}

void MountDetector::OnTriggerStay(engine::Collider& other) {
    // Landing does not clear the selection, so the next leap can begin with the animal just left
    // still selected; CanLandOn rejects it and another animal inside can replace it here.
    if (!RiderFlies() || CanLandOn(selectMount.Get())) return;
    Select(other);
}

void MountDetector::OnTriggerExit(engine::Collider& other) {
    if (!RiderFlies()) return;
    MountAnimalController* animal = AnimalOf(other);
    // Another animal leaving does not disturb the current selection.
    if (!animal || animal != selectMount.Get()) return;
    Highlight(*animal, false);
    selectMount = nullptr;
}

}  // namespace Dustvane::Script
