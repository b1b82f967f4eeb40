#pragma once
// PlayerMovement: a rider, the self player or a bot. It starts the race seated on its own animal, is pinned
// to the seat of whatever animal it rides, and dies when the game manager says its body touched an obstacle.
// This first version seats, races and dies; leaping and landing come with the rider's full behaviour.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Dustvane::Script {

class MountAnimalController;

class PlayerMovement : public engine::Behaviour<PlayerMovement> {
  public:
    bool Alive() const { return alive_; }
    void SetAlive(bool alive) { alive_ = alive; }
    bool Finished() const { return finished_; }
    void SetFinished(bool finished) { finished_ = finished; }
    bool isFly = false;                                   // in the air between a leap and a landing
    engine::Ref<MountAnimalController> mountTemplate;     // template of the rider's starting animal
    engine::Ref<engine::GameObject> animalCrashDetector;  // active while the rider is mounted
    engine::Ref<engine::GameObject> mountDetectorPoint;   // the point the mount detector follows
    engine::Ref<engine::GameObject> mountDetector;  // the rider's landing-target detector, made by StartLevel
    bool isBot = false;
    bool isStart() const { return isStart_; }
    engine::Ref<MountAnimalController> mountAnimal;  // the animal ridden now; none while flying
    engine::Transform* BaseParent() const { return baseParent_.Get(); }

    // The name on the rider's label: a bot name, or the profile's name for the self player (set before the
    // first frame).
    std::string displayName;
    // The place the game gave this rider (1 to 4), 0 while it has none.
    int place = 0;

    // Gives the rider its starting animal at the spawn point; a rider is initialised once.
    void Init(engine::Transform* spawnPosition);
    // The race starts: the rider gets its mount detector.
    void StartLevel(engine::Transform* activeLevelBase);
    void Die();
    // Straight-line distance to the active level's finish position.
    float CalculateFinishDistance() const;
    // The rider is off its animal: the crash detector goes.
    void LeaveMount();

    void Start() override;
    void Update() override;

  private:
    void FollowSeat();

    float _duration = 1;
    float _height = 25;
    bool alive_ = true;
    bool finished_ = false;
    bool isStart_ = false;
    engine::Ref<engine::Transform> baseParent_;
};

}  // namespace Dustvane::Script

// Refs to the animal need its full type wherever a rider is copied or destroyed.
#include "animals/MountAnimalController.h"
