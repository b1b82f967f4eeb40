#include "riders/PlayerMovement.h"

#include <algorithm>

#include "animals/MountAnimalController.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/DustPuffs.h"
#include "engine/render/PositionConstraint.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/GameManager.h"
#include "game/Haptics.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "riders/CustomCameraFollow.h"
#include "riders/MountDetector.h"
#include "riders/NameLabel.h"
#include "riders/PlayerMesh.h"
#include "riders/RiderBrain.h"
#include "util/MathParabola.h"

namespace Dustvane::Script {

namespace {
constexpr const char* kTag = "PlayerMovement";
}

// Seating and preparing.

void PlayerMovement::Init(engine::Transform* spawnPosition) {
    if (_isStart) return;
    _isStart = true;
    _baseParent = transform()->parent();
    if (!mountTemplate) {
        engine::Log::Error(
            kTag, gameObject()->name() + ": field \"mountTemplate\" is empty; the rider has no animal");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*mountTemplate->gameObject(), _baseParent.Get());
    copy->SetActive(true);
    auto* animal = copy->GetComponent<MountAnimalController>();
    animal->JoinPlayer(this);
    if (spawnPosition) copy->transform()->SetPosition(spawnPosition->position());
    mountAnimal = animal;
    FollowSeat();  // seated at once, so the rider is never drawn beside its animal
    if (animalCrashDetector) animalCrashDetector->SetActive(true);
}

void PlayerMovement::Start() {
    const GameSettings& settings = GameManager::Settings();
    _duration = settings.playerJumpDuration;
    _height = settings.playerJumpHeight;
    _playerMesh = GetComponentInChildren<PlayerMesh>(true);
    transform()->SetEulerAngles({0, 0, 0});
    if (indicatorWarning) indicatorWarning->SetActive(false);
    CreateColorIndicator();
    CreateNameLabel();
    CreateLandingDust();
    _defaultScale = transform()->lossyScale();
}

void PlayerMovement::CreateColorIndicator() {
    std::string path = std::string("ColorIndicators/") + (isBot ? "Red" : "Blue");
    engine::GameObject* marker = engine::Resources::LoadTemplate(path);
    if (!marker) return;  // the resource store has logged the missing template
    engine::GameObject* copy = engine::Instantiate(*marker, _baseParent.Get());
    _colorIndicator = copy;
    auto* constraint = copy->GetComponent<engine::PositionConstraint>();
    if (!constraint) {
        engine::Log::Error(kTag,
                           path + ": the colour marker has no position constraint; it stays where it is");
        return;
    }
    constraint->source = transform();
    constraint->weight = 1;
    constraint->active = true;
}

void PlayerMovement::CreateNameLabel() {
    GameManager* gm = GameManager::Instance;
    if (isBot) {
        displayName = gm ? gm->GetRandomName() : "Bot";
    } else if (const UserModel* profile = gm && gm->userManager ? gm->userManager->GetUserModel() : nullptr;
               profile && profile->name) {
        displayName = *profile->name;
    }
    if (!nameHubPanel) return;
    engine::GameObject* copy = engine::Instantiate(*nameHubPanel, _baseParent.Get());
    copy->transform()->SetPosition(transform()->position());  // over the rider from its first frame
    _nameLabel = copy;
    if (auto* follow = copy->GetComponent<Vexhollow::Camera::CustomCameraFollow>())
        follow->ToFollow = gameObject();
    if (auto* label = copy->GetComponent<NameLabel>()) label->ShowName(displayName);
}

void PlayerMovement::StartLevel(engine::Transform* activeLevelBase) {
    const GameSettings& settings = GameManager::Settings();
    if (!settings.mountDetector) {
        engine::Log::Error(kTag,
                           "settings.json: field \"mountDetector\" names no template; the rider cannot land");
    } else {
        engine::GameObject* copy = engine::Instantiate(*settings.mountDetector, activeLevelBase);
        if (auto* follow = copy->GetComponent<Vexhollow::Camera::CustomCameraFollow>())
            follow->ToFollow = mountDetectorPoint;
        mountDetector = copy->GetComponent<MountDetector>();
        if (mountDetector) mountDetector->player = this;
    }
    if (auto* brain = GetComponent<RiderBrain>()) brain->StartLevel();
}

// Every frame.

void PlayerMovement::Update() {
    if (_alive && mountAnimal) FollowSeat();
    FallWhenNoLandingCame();
    FallWhenDeadInTheAir();
    StandAfterTheFinish();
}

// A rider who died in the air (an obstacle met on the arc) drops straight down and lies on the ground, race
// or no race; isFly stays as the leap left it.
void PlayerMovement::FallWhenDeadInTheAir() {
    if (_alive || !isFly) return;
    glm::vec3 p = transform()->position();
    if (p.y <= kLyingHeight) return;
    float dt = engine::Time::deltaTime();
    _deadFallSpeed += kFallGravity * dt;
    p.y = std::max(kLyingHeight, p.y - _deadFallSpeed * dt);
    transform()->SetPosition(p);
    if (p.y <= kLyingHeight) _deadFallSpeed = 0;
}

void PlayerMovement::FallWhenNoLandingCame() {
    bool hanging = _alive && isFly && !jumpSequence.IsActive();
    // Only in a race: the tutorial gives its own way out of an empty leap.
    bool racing = LevelManager::RaceRunning();
    if (!hanging || (!racing && !_finished)) {
        _hangTime = 0;
        _fallSpeed = 0;
        return;
    }
    _hangTime += engine::Time::deltaTime();
    if (_hangTime < GameManager::Settings().missedLandingHover) return;
    DropTowardTheGround();
}

// The rider drops under gravity from where its arc ended. A finished rider lands on its feet and stays;
// any other is out where it hits the ground.
void PlayerMovement::DropTowardTheGround() {
    float dt = engine::Time::deltaTime();
    _fallSpeed += kFallGravity * dt;
    glm::vec3 p = transform()->position();
    p.y -= _fallSpeed * dt;
    float floor = _finished ? kGroundHeight : kLyingHeight;
    if (p.y > floor) {
        transform()->SetPosition(p);
        return;
    }
    transform()->SetPosition({p.x, floor, p.z});
    _hangTime = 0;
    _fallSpeed = 0;
    if (_finished) {
        isFly = false;
        if (animator) animator->SetBool("Throw", false);
        return;
    }
    if (GameManager::Instance) GameManager::Instance->DieEffect(this);
}

// Past the line a finished rider's animal slows to a stop on the run-out, so the rider stays at the cup.
void PlayerMovement::StandAfterTheFinish() {
    if (!_finished || !_alive) return;
    if (MountAnimalController* animal = mountAnimal.Get()) animal->Halt();
}

void PlayerMovement::FollowSeat() {
    MountAnimalController* animal = mountAnimal.Get();
    engine::Transform* seat = animal->placeLocation ? animal->placeLocation.Get() : animal->transform();
    transform()->SetPosition(seat->position());
    transform()->SetForward(animal->transform()->forward());
}

bool PlayerMovement::IsSteeredByBrain() const {
    return GetComponent<RiderBrain>() != nullptr;
}

// Leaping and landing.

void PlayerMovement::ThrowCharacter(float duration) {
    // A dead rider has no leap left; one past the finish line would leap off the end of the world.
    if (!_alive || _finished) return;
    if (!isBot) {
        PlaySound("Throw");
        Haptics::Leap();
    }
    if (duration == 0) duration = _duration;
    _duration = duration;
    StartLeapArc();
    isFly = true;
    ++leaps;
    _leapStartTime = engine::Time::time();
    MountAnimalController* animal = mountAnimal.Get();
    if (animal) animal->ExitPlayer();
    _oldMountAnimal = animal;
    mountAnimal = nullptr;
    transform()->SetLocalScale(_defaultScale);
}

float PlayerMovement::LeapShare() const {
    if (_duration <= 0) return 1;
    return (engine::Time::time() - _leapStartTime) / _duration;
}

void PlayerMovement::StartLeapArc() {
    const GameSettings& settings = GameManager::Settings();
    GameManager* gm = GameManager::Instance;
    MountAnimalController* animal = mountAnimal.Get();
    bool ownHeading = (gm && gm->IsTutorialState()) || !animal;
    glm::vec3 forward = ownHeading ? transform()->forward() : animal->transform()->forward();
    _leapStart = transform()->position();
    float reach = settings.jumpDistance * kLeapReach;
    _leapEnd = {_leapStart.x + forward.x * reach, kLeapEndHeight, _leapStart.z + forward.z * reach};
    if (animator) animator->SetBool("Throw", true);
    // The arc's updates hold only `this`; the tween ends with the rider if the rider is destroyed mid-leap.
    jumpSequence = engine::Tweens::Virtual(0.0f, 1.0f, _duration, [this](float v) {
                       transform()->SetPosition(MathParabola::Parabola(_leapStart, _leapEnd, _height, v));
                   }).SetTarget(this);
}

void PlayerMovement::CatchAnimal() {
    if (!_alive) return;
    MountAnimalController* target = mountDetector ? mountDetector->selectMount.Get() : nullptr;
    if (!target || target->isFull || target == _oldMountAnimal.Get()) return;
    if (!isBot) {
        PlaySound("Catch");
        Haptics::Landing();
    }
    CatchEffect(target->transform());
    jumpSequence.Kill(false);
    target->JoinPlayer(this);
    mountAnimal = target;
    if (animator) animator->SetBool("Throw", false);
    isFly = false;
    ++landings;
    RaiseLandingDust(*target);
    _oldMountAnimal = nullptr;
    if (animalCrashDetector) animalCrashDetector->SetActive(true);
}

// One dust object per rider, made with the rider and raised again at each landing: landings come every few
// seconds, and the puffs of the last one have settled by then. Made here, a race's first landing allocates
// nothing.
void PlayerMovement::CreateLandingDust() {
    if (!dustParticle) return;
    engine::GameObject* dust = engine::Instantiate(*dustParticle, _baseParent.Get());
    dust->SetActive(false);
    if (auto* puffs = dust->GetComponent<engine::DustPuffs>()) puffs->Clear();  // the burst of its making
    _landingDust = dust;
}

void PlayerMovement::RaiseLandingDust(const MountAnimalController& target) {
    engine::GameObject* dust = _landingDust.Get();
    if (!dust) return;
    dust->SetActive(false);
    dust->transform()->SetPosition(target.transform()->position() +
                                   target.transform()->forward() * kDustAhead);
    dust->SetActive(true);
}

void PlayerMovement::CatchEffect(engine::Transform* targetMount) {
    // The squash belongs to the animal's controller rather than its transform, so the turns that stop every
    // tween on the transform leave it to finish.
    auto* owner = targetMount->gameObject()->GetComponent<MountAnimalController>();
    auto get = [targetMount] { return targetMount->localScale(); };
    auto set = [targetMount](const glm::vec3& s) { targetMount->SetLocalScale(s); };
    smushSequence = engine::Tweens::CreateSequence();
    smushSequence.Append(engine::Tweens::To(owner, get, set, {3.0f, 0.2f, 3.0f}, 0.2f))
        .Append(engine::Tweens::To(owner, get, set, {0.7f, 2.0f, 0.7f}, 0.1f))
        .Append(engine::Tweens::To(owner, get, set, {1.5f, 1.5f, 1.5f}, 0.05f));
}

// Death and progress.

void PlayerMovement::Die() {
    _alive = false;
    jumpSequence.Kill(false);
    if (MountAnimalController* animal = mountAnimal.Get()) {
        LeaveMount();
        engine::Tweens::Kill(animal->transform());
        engine::Destroy(animal->gameObject());
        glm::vec3 p = transform()->position();
        transform()->SetPosition({p.x, kDeadHeight, p.z});
    }
    transform()->SetEulerAngles({90, 0, 0});
    // The warning speaks of the ridden animal's wildness; a dead rider has no animal to warn about.
    if (indicatorWarning) indicatorWarning->SetActive(false);
    if (!isBot && animator) animator->SetTrigger("IsDead");
}

float PlayerMovement::CalculateFinishDistance() const {
    LevelManager* levels = LevelManager::Instance;
    if (!levels || !levels->activeLevel || !levels->activeLevel->finishPosition) return 0;
    return glm::distance(transform()->position(), levels->activeLevel->finishPosition->position());
}

void PlayerMovement::LeaveMount() {
    if (animalCrashDetector) animalCrashDetector->SetActive(false);
}

void PlayerMovement::PlaySound(const char* key) const {
    if (GameManager::Instance) GameManager::Instance->Ports().PlaySoundEffect(key);
}

}  // namespace Dustvane::Script
