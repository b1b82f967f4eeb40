#pragma once
// BotController: the brain of a bot rider. It sits on the rider's object beside PlayerMovement and
// runs the rider's StateMachine, with its three behaviours, on a think tick once the race has started
// (StartLevel), until the rider finishes or dies. It also answers the behaviours' question: which free
// animal ahead to leap to next (SelectAnimal). On the self player's rider it is the autopilot.

#include "bots/StateMachine.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "riders/RiderBrain.h"

namespace Dustvane::Script {
class MountAnimalController;
class PlayerMovement;
}  // namespace Dustvane::Script

namespace Sources::Bot {

class BotController : public engine::Behaviour<BotController, Dustvane::Script::RiderBrain> {
  public:
    static constexpr float kMinLeapDistance = 10.0f;  // nearer animals are no leap target

    BotController() = default;
    // A copy thinks for itself: its machine and states are built anew when it is created (Awake).
    BotController(const BotController& other) : Behaviour(other), isStart(other.isStart) {}

    StateMachine stateMachine;                                     // built when the component is created
    engine::Ref<Dustvane::Script::PlayerMovement> playerMovement;  // the rider on the same object
    bool isStart = false;  // false until StartLevel; gates all thinking
    // Counts for the state dump and the race simulator: swerves started from obstacles, and leap searches
    // that found a target.
    int swerves = 0;
    int targetsFound = 0;

    // The race has started: begin thinking.
    void StartLevel() override;
    // The first animal of the level's list, in list order, that is free, not behind the bot, and between 10
    // and jumpDistance away; none when there is no such animal.
    Dustvane::Script::MountAnimalController* SelectAnimal() const;
    // The sides of the track, as the x range of the level's animal field; false when the level has no field.
    bool TrackSides(float& minX, float& maxX) const;

    void Awake() override;
    void Update() override;

  private:
    static void KeepOwnSwervingOff(Dustvane::Script::MountAnimalController* animal);
};

}  // namespace Sources::Bot
