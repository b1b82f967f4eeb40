#pragma once
// MountTutorialController: paces a tutorial animal against the walking rider until the rider rides: near
// the rider it eases to minSpeed, far from it to maxSpeed, and in between it runs only while the rider walks.

#include "animals/MountAnimalController.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

class PlayerTutorialController;
class PlayerTutorialMovement;

class MountTutorialController : public engine::Behaviour<MountTutorialController> {
  public:
    float minDistance = 6;   // units: the rider is near
    float maxDistance = 30;  // units: the rider is far
    float minSpeed = 4;      // units per second aimed at when the rider is near
    float maxSpeed = 8;      // units per second aimed at when the rider is far, or walking
    float animationSpeed = 1;

    void Start() override;
    void FixedUpdate() override;

    float speed() const { return _speed; }

  private:
    PlayerTutorialController* _player() const;
    PlayerTutorialMovement* _playerMovement() const;
    // Eases the pace; false when the animal stands still this step.
    bool Pace(float distance, float dt);
    void SetRun(bool running);

    engine::Ref<Dustvane::Script::MountAnimalController> _animalController;
    float _speed = 0;
};
