#include "bots/FindNextChicken.h"

#include <algorithm>
#include <cmath>

#include "animals/MountAnimalController.h"
#include "bots/BotController.h"
#include "engine/core/Math.h"
#include "engine/random/Random.h"
#include "engine/render/DebugDraw.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "riders/PlayerMovement.h"

using Dustvane::Script::GameManager;
using Dustvane::Script::MountAnimalController;
using Dustvane::Script::PlayerMovement;

namespace {
constexpr glm::vec3 kWorldForward{0, 0, 1};
constexpr glm::vec3 kWorldUp{0, 1, 0};
}  // namespace

FindNextChicken::FindNextChicken(Sources::Bot::BotController* botController) : _botController(botController) {
    _alarm.Start(kRollInterval);
}

bool FindNextChicken::Check() {
    Sources::Bot::BotController* owner = _botController.Get();
    PlayerMovement* rider = owner ? owner->playerMovement.Get() : nullptr;
    if (!rider || rider->isFly) return false;
    MountAnimalController* animal = rider->mountAnimal.Get();
    if (!animal) return false;
    // The animal turns wild soon (or already has): leave it, without a roll.
    if (animal->wildTimer.offsetTime - engine::Time::time() < kWildSoon) return true;
    if (!_alarm.Check()) return false;
    _alarm.Start(kRollInterval);
    const int roll = engine::Random::Range(0, 100);
    return GameManager::Settings().findChickenPercent >= static_cast<float>(roll);
}

float FindNextChicken::YawTo(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 v{to.x - from.x, 0, to.z - from.z};
    return engine::math::SignedAngle(kWorldForward, v, kWorldUp);
}

float FindNextChicken::KeepLeapOnTrack(float yaw, float fromX, float reach, float minX, float maxX) {
    if (reach <= 0) return yaw;
    const float across = reach * std::sin(yaw * engine::math::kDeg2Rad);
    const float lo = std::min(minX - fromX, 0.0f), hi = std::max(maxX - fromX, 0.0f);
    if (across >= lo && across <= hi) return yaw;
    const float limit = std::clamp(across < lo ? lo : hi, -reach, reach);
    return std::asin(limit / reach) * engine::math::kRad2Deg;
}

void FindNextChicken::Start() {
    _lock = true;
    Sources::Bot::BotController* owner = _botController.Get();
    PlayerMovement* rider = owner ? owner->playerMovement.Get() : nullptr;
    MountAnimalController* animal = rider ? rider->mountAnimal.Get() : nullptr;
    MountAnimalController* target = owner ? owner->SelectAnimal() : nullptr;
    if (!animal || !target) {
        _lock = false;
        return;
    }
    ++owner->targetsFound;
    const glm::vec3 aim = target->transform()->position() + glm::vec3(0, 0, kAimBeyond);
    const glm::vec3 from = animal->transform()->position();
    float yaw = YawTo(from, aim);
    // The leap flies on well past the aim point; aimed far to the side it would end beyond the track, where a
    // rider falls. Narrow such a turn so that the leap ends well inside the field: free animals steer away
    // from the side bounds, so a rider coming down by the edge finds none to land on.
    float minX = 0, maxX = 0;
    if (owner->TrackSides(minX, maxX)) {
        const float reach = GameManager::Settings().jumpDistance * PlayerMovement::kLeapReach;
        const float margin = (maxX - minX) * kLeapEdgeMargin;
        yaw = KeepLeapOnTrack(yaw, rider->transform()->position().x, reach, minX + margin, maxX - margin);
    }
    engine::DebugDraw::DrawRay(from, kWorldForward, kForwardRayColor, kDebugLineSeconds);
    engine::DebugDraw::DrawLine(from, aim, kAimLineColor, kDebugLineSeconds);
    // The callback holds a weak handle to the owner, which owns this state: an animal that outlives its
    // rider calls nothing that is gone.
    engine::Ref<Sources::Bot::BotController> guard = _botController;
    // The animal turns by the yaw from its current heading; measured from +z, the yaw is exact only while the
    // animal heads down the track, so a bot that is still swerving back would leap somewhere else.
    const float turn = engine::math::DeltaAngle(animal->transform()->eulerAngles().y, yaw);
    animal->NewDirection({0, turn, 0}, [this, guard](bool turned) {
        if (!guard) return;
        _lock = false;
        PlayerMovement* leaper = guard->playerMovement.Get();
        // Leap only from an animal: the rider may have landed nowhere else in between, but it may have died.
        if (turned && leaper && leaper->Alive() && leaper->mountAnimal) leaper->ThrowCharacter(0);
    });
}
