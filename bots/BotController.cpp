#include "bots/BotController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "animals/AnimalRaycaster.h"
#include "animals/MountAnimalController.h"
#include "bots/AvoidObstacles.h"
#include "bots/CatchChicken.h"
#include "bots/FindNextChicken.h"
#include "engine/core/Math.h"
#include "engine/random/Random.h"
#include "engine/render/DebugDraw.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "game/RandomCreater.h"
#include "riders/PlayerMovement.h"

namespace Sources::Bot {

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelController;
using Dustvane::Script::LevelManager;
using Dustvane::Script::MountAnimalController;
using Dustvane::Script::PlayerMovement;

void BotController::Awake() {
    stateMachine = StateMachine();
    playerMovement = GetComponent<PlayerMovement>();
    // In this order on purpose: the machine sorts them into its own.
    stateMachine.AddState(std::make_shared<AvoidObstacles>(this));
    stateMachine.AddState(std::make_shared<CatchChicken>(this));
    stateMachine.AddState(std::make_shared<FindNextChicken>(this));
}

void BotController::StartLevel() {
    isStart = true;
    // Some bots leap more eagerly than others; with no spread all are alike (and nothing is drawn).
    const float spread = GameManager::Settings().botPercentSpread;
    if (spread > 0) percentOffset = engine::Random::Range(-spread, spread);
    stateMachine.Start();
}

void BotController::Update() {
    PlayerMovement* rider = playerMovement.Get();
    if (!rider || rider->Finished() || !rider->Alive() || !isStart) return;
    KeepOwnSwervingOff(rider->mountAnimal.Get());
    ThinkAfterLanding(*rider);
    const BotStyle style = Style();
    stateMachine.SetThinkRange(style.thinkMin, style.thinkMax);
    stateMachine.Update();
}

BotStyle BotController::Style() const {
    const PlayerMovement* rider = playerMovement.Get();
    // The self player on autopilot races in the level manager's scripted style, when it names one.
    if (rider && !rider->isBot && LevelManager::Instance)
        if (auto scripted = BotStyle::Named(LevelManager::Instance->playerStyle)) return *scripted;
    BotStyle style = BotStyle::FromSettings(GameManager::Settings());
    style.rollPercent += percentOffset;
    return style;
}

void BotController::KeepOwnSwervingOff(MountAnimalController* animal) {
    // A rider's starting animal registers its prober after the rider has joined it, so its own swerving stays
    // on. For a bot that is fatal: the prober's turn stops the bot's turn, whose callback then never
    // comes, and the state that asked for it stays locked for the rest of the race. The bot steers its
    // animal.
    Vexhollow::AnimalRaycaster* prober = animal ? animal->animalRaycaster.Get() : nullptr;
    if (prober && prober->isActive) prober->isActive = false;
}

void BotController::ThinkAfterLanding(const PlayerMovement& rider) {
    if (rider.landings == landingsSeen) return;
    landingsSeen = rider.landings;
    stateMachine.ThinkWithin(Style().landingLook);
}

bool BotController::TrackSides(float& minX, float& maxX) const {
    LevelManager* levels = LevelManager::Instance;
    LevelController* level = levels ? levels->activeLevel.Get() : nullptr;
    RandomCreater* field = level ? level->animalRandomCreate.Get() : nullptr;
    if (!field || !field->minRange || !field->maxRange) return false;
    const float a = field->minRange->position().x, b = field->maxRange->position().x;
    minX = std::min(a, b);
    maxX = std::max(a, b);
    return true;
}

namespace {

// The level's animals that a rider at `from` may leap to: free, not behind it, `minDistance` to `maxDistance`
// away. Calls `take` with each in list order until it returns true.
template <class Take>
void ForEachTarget(const LevelController& level, const glm::vec3& from, float minDistance, float maxDistance,
                   Take take) {
    for (const auto& ref : level.mountAnimalList) {
        MountAnimalController* animal = ref.Get();
        if (!animal || animal->isDetect || animal->isFull) continue;
        const glm::vec3 d = animal->transform()->position() - from;
        if (d.z < 0) continue;
        const float distance = glm::length(d);
        if (distance > maxDistance || distance < minDistance) continue;
        if (take(*animal, d)) return;
    }
}

}  // namespace

MountAnimalController* BotController::SelectAnimal() const {
    LevelManager* levels = LevelManager::Instance;
    PlayerMovement* rider = playerMovement.Get();
    if (!levels || !levels->activeLevel || !rider) return nullptr;
    const GameSettings& settings = GameManager::Settings();
    const BotStyle style = Style();
    if (style.bestTarget) return BestTarget(settings.jumpDistance, style.minLeapDistance);
    MountAnimalController* first = nullptr;
    ForEachTarget(*levels->activeLevel, rider->transform()->position(), style.minLeapDistance,
                  settings.jumpDistance, [&](MountAnimalController& animal, const glm::vec3&) {
                      first = &animal;
                      return true;
                  });
    return first;
}

MountAnimalController* BotController::BestTarget(float jumpDistance, float minDistance) const {
    const GameSettings& settings = GameManager::Settings();
    const PlayerMovement* rider = playerMovement.Get();
    // Where the leap comes down, straight down the track, and how far a free animal runs meanwhile.
    const float reach = jumpDistance * PlayerMovement::kLeapReach;
    const float run = settings.animalSpeed * rider->jumpDuration();
    MountAnimalController* best = nullptr;
    float bestMiss = 0;
    ForEachTarget(*LevelManager::Instance->activeLevel, rider->transform()->position(), minDistance,
                  jumpDistance, [&](MountAnimalController& animal, const glm::vec3& d) {
                      // Coming down short of the animal wastes the leap's end; a side step costs a turn.
                      const float miss = std::abs(d.z + run - reach) + 2.0f * std::abs(d.x);
                      if (!best || miss < bestMiss) {
                          best = &animal;
                          bestMiss = miss;
                      }
                      return false;
                  });
    return best;
}

bool BotController::TurnAndLeap(MountAnimalController& target, std::function<void()> turnEnded) {
    PlayerMovement* rider = playerMovement.Get();
    MountAnimalController* animal = rider ? rider->mountAnimal.Get() : nullptr;
    if (!animal) return false;
    ++targetsFound;
    const glm::vec3 aim = target.transform()->position() + glm::vec3(0, 0, Style().aimBeyond);
    const glm::vec3 from = animal->transform()->position();
    float yaw = FindNextChicken::YawTo(from, aim);
    // The leap flies on well past the aim point; aimed far to the side it would end beyond the track, where a
    // rider falls. Narrow such a turn so that the leap ends well inside the field: free animals steer away
    // from the side bounds, so a rider coming down by the edge finds none to land on.
    float minX = 0, maxX = 0;
    if (TrackSides(minX, maxX)) {
        const float reach = GameManager::Settings().jumpDistance * PlayerMovement::kLeapReach;
        const float margin = (maxX - minX) * kLeapEdgeMargin;
        yaw = FindNextChicken::KeepLeapOnTrack(yaw, rider->transform()->position().x, reach, minX + margin,
                                               maxX - margin);
    }
    engine::DebugDraw::DrawRay(from, FindNextChicken::kWorldForward, kForwardRayColor, kDebugLineSeconds);
    engine::DebugDraw::DrawLine(from, aim, kAimLineColor, kDebugLineSeconds);
    // The animal turns by the yaw from its current heading; measured from +z, the yaw is exact only while the
    // animal heads down the track, so a bot that is still swerving back would leap somewhere else. A later
    // turn replaces this one's callback, so one kept end of the turn serves.
    const float turn = engine::math::DeltaAngle(animal->transform()->eulerAngles().y, yaw);
    _leapTurnEnded = std::move(turnEnded);
    // The callback holds this controller's life, which owns the states: an animal that outlives its rider
    // calls nothing that is gone. A pointer and a life fit in the callback itself: a leap allocates nothing.
    animal->NewDirection({0, turn, 0}, [self = this, life = life()](bool turned) {
        if (life.alive()) self->EndLeapTurn(turned);
    });
    return true;
}

void BotController::EndLeapTurn(bool turned) {
    if (_leapTurnEnded) _leapTurnEnded();
    PlayerMovement* leaper = playerMovement.Get();
    // Leap only from an animal: the rider may have landed nowhere else in between, but it may have died.
    if (turned && leaper && leaper->Alive() && leaper->mountAnimal) leaper->ThrowCharacter(0);
}

}  // namespace Sources::Bot
