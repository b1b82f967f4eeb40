#include "bots/FindNextChicken.h"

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
    const float yaw = YawTo(from, aim);
    engine::DebugDraw::DrawRay(from, kWorldForward, kForwardRayColor, kDebugLineSeconds);
    engine::DebugDraw::DrawLine(from, aim, kAimLineColor, kDebugLineSeconds);
    // The callback holds a weak handle to the owner, which owns this state: an animal that outlives its
    // rider calls nothing that is gone.
    engine::Ref<Sources::Bot::BotController> guard = _botController;
    animal->NewDirection({0, yaw, 0}, [this, guard](bool turned) {
        if (!guard) return;
        _lock = false;
        PlayerMovement* leaper = guard->playerMovement.Get();
        // Leap only from an animal: the rider may have landed nowhere else in between, but it may have died.
        if (turned && leaper && leaper->Alive() && leaper->mountAnimal) leaper->ThrowCharacter(0);
    });
}
