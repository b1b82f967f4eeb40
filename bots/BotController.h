#pragma once
// BotController: the brain of a bot rider. It sits on the rider's object beside PlayerMovement and
// runs the rider's StateMachine, with its three behaviours, on a think tick once the race has started
// (StartLevel), until the rider finishes or dies. It also answers the behaviours' question: which free
// animal ahead to leap to next (SelectAnimal). On the self player's rider it is the autopilot.

#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "bots/BotStyle.h"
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
    static constexpr float kLeapEdgeMargin = 0.2f;  // share of the field's width a leap keeps off each side
    static constexpr float kDebugLineSeconds = 5.0f;
    static constexpr glm::vec3 kForwardRayColor{0, 1, 0};  // development builds: the heading before the turn
    static constexpr glm::vec3 kAimLineColor{1, 0, 0};     // and the line to the aim point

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
    // This bot's own offset to the settings' findChickenPercent, drawn at the race start.
    float percentOffset = 0;
    int landingsSeen = 0;  // the rider's landings when the controller last looked

    // The race has started: begin thinking.
    void StartLevel() override;
    // The style this brain races in now: the settings' bot values, or the self player's scripted style.
    BotStyle Style() const;
    // The first animal of the level's list, in list order, that is free, not behind the bot, and between the
    // style's minLeapDistance (10) and jumpDistance away; none when there is no such animal. In a style with
    // bestTarget, of those animals the one that will be nearest the leap's end when the leap comes down.
    Dustvane::Script::MountAnimalController* SelectAnimal() const;
    // Turns the ridden animal toward a point the style's aimBeyond past `target` (kept so that the leap ends
    // on the track) and leaps when the turn completes. `turnEnded` runs when the turn completes; it does not
    // run when the turn is stopped, nor when the controller is gone by then. False, with nothing done, when
    // the rider has no animal.
    bool TurnAndLeap(Dustvane::Script::MountAnimalController& target, std::function<void()> turnEnded);
    // The sides of the track, as the x range of the level's animal field; false when the level has no field.
    bool TrackSides(float& minX, float& maxX) const;

    void Awake() override;
    void Update() override;

  private:
    // A landing on another animal: the next frame thinks, since the new animal may be running at an obstacle
    // that the last tick could not see.
    void ThinkAfterLanding(const Dustvane::Script::PlayerMovement& rider);
    Dustvane::Script::MountAnimalController* BestTarget(float jumpDistance, float minDistance) const;
    static void KeepOwnSwervingOff(Dustvane::Script::MountAnimalController* animal);
    // The end of TurnAndLeap's turn: its `turnEnded`, then the leap.
    void EndLeapTurn(bool turned);

    std::function<void()> _leapTurnEnded;  // TurnAndLeap's `turnEnded` for the turn under way
};

}  // namespace Sources::Bot
