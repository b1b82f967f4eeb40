#pragma once
// MountAnimalController: a rideable animal. It runs forward in the direction it faces while a race runs, at
// the base speed when free and faster with a rider, whom it pins to its seat. This first version runs, seats
// and hands over; the ride clock, wild hops and requested turns come with the animal's full behaviour.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterMover.h"

namespace Dustvane::Script {

class PlayerMovement;

class MountAnimalController : public engine::Behaviour<MountAnimalController> {
  public:
    engine::Ref<engine::CharacterMover> characterController;  // taken from the animal's own object
    bool isFull = false;                                      // a rider sits on the animal
    engine::Ref<engine::Transform> placeLocation;             // the seat
    engine::Ref<engine::Transform> target;                    // not read by the game
    bool isDetect = false;                                    // bots skip animals that have it
    bool isTutorial = false;  // runs without a race, and its ride clock never runs
    engine::Ref<engine::Transform> mountObjectTransform;  // the visible body

    void Awake() override;
    void Update() override;

    // One frame of motion along `velocity` (x and z) at `moveSpeed`, pulled down by gravity.
    void Move(const glm::vec3& velocity, float moveSpeed);
    void JoinPlayer(PlayerMovement* player);
    void ExitPlayer();

    float moveSpeed() const { return _moveSpeed; }
    PlayerMovement* player() const { return _player.Get(); }

  private:
    bool RaceRunning() const;
    void PinRider();

    engine::Ref<PlayerMovement> _player;
    float _moveSpeed = 0;
    bool _isValueSet = false;
    float _tempY = 0;
};

}  // namespace Dustvane::Script

// Refs to the rider need its full type wherever an animal is copied or destroyed.
#include "riders/PlayerMovement.h"
