/*
 * Decides on a think tick whether to leave the ridden animal, then hands the turn and leap to the
 * owner. The state stays locked meanwhile, and the callback passed along with the turn releases
 * it.
 */
#include "bots/FindNextChicken.h"

#include <algorithm>
#include <cmath>

#include "animals/MountAnimalController.h"
#include "bots/BotController.h"
#include "engine/core/Math.h"
#include "engine/random/Random.h"
#include "engine/render/DebugDraw.h"
#include "engine/time/Time.h"
#include "riders/PlayerMovement.h"

using Dustvane::Script::MountAnimalController;
using Dustvane::Script::PlayerMovement;

namespace {
constexpr glm::vec3 kWorldUp{0, 1, 0};
}  // namespace

FindNextChicken::FindNextChicken(Sources::Bot::BotController* botController) : BotState(botController) {
    _alarm.Start(kFirstRoll);
}

bool FindNextChicken::Check() {
    PlayerMovement* rider = Rider();
    if (!rider || rider->isFly) return false;
    MountAnimalController* animal = rider->mountAnimal.Get();
    if (!animal) return false;
    const Sources::Bot::BotStyle style = Owner()->Style();
    // The animal turns wild soon (or already has): leave it, without a roll.
    if (animal->wildTimer.offsetTime - engine::Time::time() < style.wildSoon) return true;
    // Tested after the wild check, so leaving a wild animal does not restart the roll interval.
    if (!_alarm.Check()) return false;
    _alarm.Start(style.rollInterval);
    const int roll = engine::Random::Range(0, 100);
    // Equality counts: 20 leaps on rolls 0 to 20, and 0 still leaps on a roll of 0, so only a
    // negative value means never.
    return style.rollPercent >= static_cast<float>(roll);
}

float FindNextChicken::YawTo(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 v{to.x - from.x, 0, to.z - from.z};
    return engine::math::SignedAngle(kWorldForward, v, kWorldUp);
}

float FindNextChicken::KeepLeapOnTrack(float yaw, float fromX, float reach, float minX, float maxX) {
    if (reach <= 0) return yaw;
    const float across = reach * std::sin(yaw * engine::math::kDeg2Rad);
    // Zero always stays inside the range, so a rider already past an edge is sent straight ahead.
    // From x 3 with maxX 5, reach 10 and yaw 30, across is 5 but hi is 2, which narrows the yaw to
    // about 11.5 degrees.
    const float lo = std::min(minX - fromX, 0.0f), hi = std::max(maxX - fromX, 0.0f);
    if (across >= lo && across <= hi) return yaw;
    const float limit = std::clamp(across < lo ? lo : hi, -reach, reach);
    return std::asin(limit / reach) * engine::math::kRad2Deg;
}

void FindNextChicken::Start() {
    // Set before the turn is requested, so a callback that runs at once still leaves the state
    // unlocked.
    _lock = true;
    Sources::Bot::BotController* owner = Owner();
    MountAnimalController* target = owner ? owner->SelectAnimal() : nullptr;
    // The state unlocks when the turn completes (and the rider leaps), or at once with nothing to leap to.
    if (!target || !owner->TurnAndLeap(*target, [this] { _lock = false; })) _lock = false;
}
