#pragma once
// MountDetector: picks the animal a flying rider will land on. It follows the rider's detector point (through
// its CustomCameraFollow) with a trigger volume; while the rider flies it shows its target marker and selects
// a free animal inside the volume. The self player's selection glows with the highlight material, and its
// marker is its own: a bot's selection does not glow and a bot shows `botProjector`, so the one glowing
// animal on screen is always the one the player's press lands on. The animal the rider has just left is never
// selected, and a selection no press could land on (that animal, or one another rider took) does not keep an
// animal inside the volume from being selected.
//
// The marker shows what a press does at every frame: with an animal a press would land on, the lit ring is
// drawn on that animal; with none, a dimmed ring waits on the spot the volume tests. A bot's small ring is
// drawn on its own landing target only, and never beside the player's.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace Dustvane::Script {

class MountAnimalController;
class PlayerMovement;

class MountDetector : public engine::Behaviour<MountDetector> {
  public:
    std::string detectTag = "Animal";           // the tag animals give themselves (settings' detectionTag)
    engine::Ref<engine::GameObject> projector;  // the target marker under the flying rider
    // How `projector` is drawn: lit on the animal a press would land on, dimmed on the tested spot while
    // there is none. Without them the marker keeps the material it was made with.
    engine::MaterialPtr targetMaterial;
    engine::MaterialPtr searchMaterial;
    // A bot's marker, shown in place of `projector` under a flying bot; none: bots show `projector` too.
    engine::Ref<engine::GameObject> botProjector;
    // A bot's ring is not drawn this near (units, on the ground) to the player's shown marker.
    static constexpr float kBotRingClearance = 3.0f;
    engine::Ref<PlayerMovement> player;              // the rider that owns the detector
    engine::Ref<MountAnimalController> selectMount;  // the landing target; none at creation

    bool TryGetMount(MountAnimalController*& result) const;
    MountAnimalController* GetMount() const { return selectMount.Get(); }
    // The selection when a press would land on it now (free, and not the animal just left); else none.
    MountAnimalController* LandingTarget() const;
    // The marker this rider shows (its own for a bot): null when it has none.
    engine::GameObject* ShownMarker() const;

    void Start() override;
    void Update() override;
    // Once every pose of the frame is final: the marker goes onto the landing target, or waits dimmed.
    void LateUpdate() override;
    // The latest free animal to enter takes the selection.
    void OnTriggerEnter(engine::Collider& other) override;
    // An animal already inside takes the selection only when there is none a press could land on.
    void OnTriggerStay(engine::Collider& other) override;
    // The selected animal leaving drops the selection.
    void OnTriggerExit(engine::Collider& other) override;

  private:
    bool RiderFlies() const;
    bool OwnerIsBot() const;
    // Free, and not the animal the rider has just leaped off (which it cannot land on again yet).
    bool CanLandOn(const MountAnimalController* animal) const;
    engine::GameObject* HiddenMarker() const;
    void PlaceMarker(engine::GameObject& marker, const MountAnimalController* target) const;
    // A bot's ring on `spot` would sit beside the player's shown marker.
    bool CrowdsThePlayersTarget(const glm::vec3& spot) const;
    void Highlight(MountAnimalController& animal, bool on) const;
    MountAnimalController* AnimalOf(engine::Collider& other) const;
    void Select(engine::Collider& other);
    // The selection goes, and its highlight with it.
    void DropSelection();

    glm::vec3 markerRest_{0.0f};  // the marker's place on the detector while nothing is targeted
};

}  // namespace Dustvane::Script
