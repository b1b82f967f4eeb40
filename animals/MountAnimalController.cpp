#include "animals/MountAnimalController.h"

#include <algorithm>

#include "animals/AnimalRaycaster.h"
#include "animals/ManualRotate.h"
#include "engine/core/Math.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterMover.h"
#include "engine/random/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/DustPuffs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/GameFlowPorts.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

namespace {
constexpr const char* kTag = "MountAnimal";
}

// Creation.

void MountAnimalController::Awake() {
    const GameSettings& settings = GameManager::Settings();
    _animator = GetComponentInChildren<engine::Animator>(true);
    wildTimer = GlobalTimer(true);
    _wildRepeatTimer = GlobalTimer();
    _warningTimer = GlobalTimer(true);
    if (!_isValueSet) _moveSpeed = settings.animalSpeed;
    if (!settings.detectionTag.empty()) gameObject()->SetTag(settings.detectionTag);
    _wildTimeOut = settings.wildTimeOut;
    _wildRepeatTimeOut = settings.wildRepeatTimeOut;
    _wildJumpPower = settings.wildJumpPower;
    characterController = GetComponent<engine::CharacterMover>();
    if (characterController) characterController->SetDetectCollisions(true);
    if (!animalRotate) SetAnimalRotate();
    if (_animator) {
        _animator->SetBool("Run", false);
        _animator->SetBool("Run2", false);
    }
    engine::Transform* dust = transform()->Find(kDustTrailName);
    _dustParticle = dust ? dust->gameObject() : nullptr;
    _dustPuffs = dust ? dust->gameObject()->GetComponent<engine::DustPuffs>() : nullptr;
    if (_dustParticle) _dustParticle->SetActive(false);
    _dustShown = false;
}

void MountAnimalController::OnEnable() {
    engine::Transform* body = transform()->Find(kBodyPath);
    _meshRenderer = body ? body->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!_meshRenderer) {
        engine::Log::Error(kTag, gameObject()->name() + ": no renderer at \"" + kBodyPath +
                                     "\"; the animal cannot be highlighted");
        return;
    }
    _defaultMaterial = _meshRenderer->material();
}

void MountAnimalController::SetAnimalRotate() {
    const GameSettings& settings = GameManager::Settings();
    animalRotate = GetComponent<ManualRotate>();
    if (!animalRotate) return;
    animalRotate->SetDamping(settings.rotationDamping);
    animalRotate->SetScaleByTime(settings.scaleByTime);
    animalRotate->SetDefaultRotation(settings.defaultRotation);
    animalRotate->SetMultiplier(settings.multiplier);
}

void MountAnimalController::SetAnimalRaycaster(Vexhollow::AnimalRaycaster* raycaster) {
    animalRaycaster = raycaster;
    if (raycaster) raycaster->isActive = true;
}

// Every frame.

bool MountAnimalController::RiderIsBot() const {
    PlayerMovement* rider = _player.Get();
    return rider && (rider->isBot || rider->IsSteeredByBrain());
}

void MountAnimalController::Update() {
    // Racing or not: the camera still moves on once the race is over.
    ShowLooks(isFull || isTutorial || InCameraSight());
    if (!LevelManager::RaceRunning() && !isTutorial) return;
    if (_asleep) return;
    ShowDust(!_halting || _moveSpeed > 0);
    glm::vec3 forward = transform()->forward();
    if (_halting) {
        SlowDown();
    } else if (isFull) {
        PinRider();
        PlayRunAnimation(true);
        if (!isTutorial) RideTimeOut();
    } else {
        PlayRunAnimation(false);
    }
    Move(forward, _moveSpeed);
}

void MountAnimalController::PrefetchFrameReads(int step) const {
    if (step == 0) {
        characterController.Prefetch(sizeof(engine::CharacterMover));
        return;
    }
    _animator.Prefetch(192);  // its clock and its bools
    if (const engine::CharacterMover* mover = characterController.Get()) mover->PrefetchMoveReads();
}

size_t MountAnimalController::frameReadSize() const {
    // Up to the first public fields, which the frame reads too.
    return static_cast<size_t>(reinterpret_cast<const char*>(&isTutorial + 1) -
                               reinterpret_cast<const char*>(this));
}

bool MountAnimalController::InCameraSight() const {
    const LevelManager* levels = LevelManager::Instance;
    const LevelController* level = levels ? levels->activeLevel.Get() : nullptr;
    return !level || level->sight().Contains(transform()->position().z);
}

void MountAnimalController::ShowLooks(bool shown) {
    // Nobody sees a free animal out of the camera's sight: its legs need no pose and its dust no puffs. The
    // legs' pose is a function of the animator's time and the dust makes up for what it missed, so coming
    // back into sight shows what running all along would have shown. Switched here, before the legs' and the
    // trail's own frames (they hang below the animal), so both count this frame from its start; a rider that
    // mounts an animal out of sight switches them back on from its next frame.
    if (shown == _looksShown) return;
    _looksShown = shown;
    if (legPose) legPose->SetEnabled(shown);
    if (engine::DustPuffs* dust = _dustPuffs.Get()) shown ? dust->GoOn() : dust->Rest();
}

void MountAnimalController::ShowDust(bool shown) {
    // Only this animal switches its dust trail: nothing to do while it stays as it is.
    if (shown == _dustShown) return;
    _dustShown = shown;
    if (_dustParticle) _dustParticle->SetActive(shown);
}

void MountAnimalController::Halt() {
    _halting = true;
}

void MountAnimalController::SlowDown() {
    PinRider();
    _moveSpeed = std::max(0.0f, _moveSpeed - kHaltDeceleration * engine::Time::deltaTime());
    if (_moveSpeed > 0 || !_animator) return;
    _animator->SetBool("Run", false);
    _animator->SetBool("Run2", false);
}

void MountAnimalController::PinRider() {
    PlayerMovement* rider = _player.Get();
    // A rider that died on this animal lies where it fell while the animal is destroyed at the end of the
    // frame.
    if (!rider || !rider->Alive()) return;
    engine::Transform* seat = placeLocation ? placeLocation.Get() : transform();
    rider->transform()->SetPosition(seat->position());
}

void MountAnimalController::PlayRunAnimation(bool ridden) {
    if (!_animator) return;
    if (ridden) {
        _animator->SetBool("Run2", true);
        _animator->SetBool("Run", false);
    } else {
        _animator->SetBool("Run2", false);
        _animator->SetBool("Run", true);
    }
}

void MountAnimalController::Move(const glm::vec3& velocity, float moveSpeed) {
    float dt = engine::Time::deltaTime();
    _tempY -= GameManager::Settings().gravity * dt;
    glm::vec3 delta{velocity.x * moveSpeed * dt, _tempY * moveSpeed * dt, velocity.z * moveSpeed * dt};
    bool grounded = true;
    if (characterController) {
        characterController->Move(delta);
        grounded = characterController->isGrounded();
    } else {
        // A stand-in animal without a mover (tests, tools) slides over the plane it stands on.
        transform()->Translate({delta.x, 0.0f, delta.z});
    }
    // The ground stops the fall: an animal that runs off an edge starts falling from rest, however long it
    // ran before.
    if (grounded && _tempY < 0) _tempY = 0;
    PutAwayIfFallen();
}

// The field runs on past the finish and off the end of the ground. An animal falling there never comes back
// into the race, but its character mover would sweep through an ever faster fall every frame: a free one
// puts itself away once it is far below the track. (Its rider's animal keeps running under a finished rider.)
void MountAnimalController::PutAwayIfFallen() {
    if (isFull || isTutorial) return;
    if (transform()->position().y < kFallenHeight) gameObject()->SetActive(false);
}

// Sleeping far from the race.

void MountAnimalController::Sleep() {
    if (_asleep || isFull) return;
    _asleep = true;
    _sleptAt = engine::Time::time();
    gameObject()->SetActive(false);
}

void MountAnimalController::Wake() {
    if (!_asleep) return;
    CatchUp();
    _asleep = false;
    gameObject()->SetActive(true);
}

float MountAnimalController::runningZ() const {
    float z = transform()->position().z;
    if (!_asleep) return z;
    return z + _moveSpeed * std::max(0.0f, engine::Time::time() - _sleptAt);
}

void MountAnimalController::RestartSleep() {
    if (_asleep) _sleptAt = engine::Time::time();
}

void MountAnimalController::CatchUp() {
    if (!_asleep) return;
    glm::vec3 p = transform()->position();
    p.z = runningZ();
    transform()->SetPosition(p);
    _sleptAt = engine::Time::time();
}

// Riding.

void MountAnimalController::JoinPlayer(PlayerMovement* player) {
    const GameSettings& settings = GameManager::Settings();
    Wake();
    _moveSpeed = settings.animalSpeed;
    if (_animator) _animator->speed = kRiddenPlaybackSpeed;
    _player = player;
    if (player) player->transform()->SetForward(transform()->forward());
    isFull = true;
    SetDefaultMaterial();
    wildTimer.Reset();
    _warningTimer.Reset();
    // A rider steered by a brain (a bot, or the self player on autopilot) turns its animal through
    // NewDirection, never through the drag steering.
    if (player && !player->isBot && !player->IsSteeredByBrain()) {
        SetAnimalRotate();
        if (animalRotate) animalRotate->SetIsActive(true);
    }
    _isValueSet = true;
    _moveSpeed *= settings.speedFactor;
    if (animalRaycaster) animalRaycaster->isActive = false;
}

void MountAnimalController::ExitPlayer() {
    isFull = false;
    _moveSpeed = GameManager::Settings().animalSpeed;
    _wildTimeOut = GameManager::Settings().wildTimeOut;
    PlayerMovement* rider = _player.Get();
    if (rider) rider->LeaveMount();
    if (rider && !rider->isBot && rider->indicatorWarning) rider->indicatorWarning->SetActive(false);
    isDetect = false;
    if (animalRaycaster) animalRaycaster->isActive = true;
}

void MountAnimalController::StayCalmFor(float seconds) {
    _wildTimeOut = seconds;
}

// The ride clock: a warning for the self player, then wildness, then a hop and a veer at every interval.
void MountAnimalController::RideTimeOut() {
    PlayerMovement* rider = _player.Get();
    bool selfPlayer = rider && !rider->isBot;
    if (selfPlayer && _warningTimer.Repeat(_wildTimeOut / 1.5f)) ShowWarning(true);
    if (!wildTimer.Repeat(_wildTimeOut) && !_isRideTimeOut) return;
    // The self player hears the moment its animal turns wild: time to leap.
    if (selfPlayer && !_isRideTimeOut && GameManager::Instance)
        GameManager::Instance->Ports().PlaySoundEffect("Wild");
    _isRideTimeOut = true;
    if (!_wildRepeatTimer.Repeat(_wildRepeatTimeOut)) return;
    // An animal in the air loses this interval's hop: the timer has already started the next one.
    if (characterController && !characterController->isGrounded()) return;
    Hop();
    ShakeBody();
    if (selfPlayer) ShowWarning(false);
    RandomDirection();
}

void MountAnimalController::Hop() {
    _tempY = _wildJumpPower;
}

void MountAnimalController::ShakeBody() {
    if (!mountObjectTransform) return;
    const GameSettings& settings = GameManager::Settings();
    float dt = engine::Time::deltaTime();
    if (settings.isOpenRotationShake)
        engine::Tweens::ShakeRotation(mountObjectTransform.Get(), kShakeDuration,
                                      glm::vec3(0, 1, 0) * settings.rotationShakePower * dt, 10, 90, true);
    if (settings.isOpenPositionShake)
        engine::Tweens::ShakePosition(mountObjectTransform.Get(), kShakeDuration,
                                      glm::vec3(1, 0, 0) * settings.positionShakePower * dt, 10, 90, true);
}

void MountAnimalController::ShowWarning(bool visible) {
    PlayerMovement* rider = _player.Get();
    if (rider && rider->indicatorWarning) rider->indicatorWarning->SetActive(visible);
}

void MountAnimalController::RandomDirection() {
    float degrees = GameManager::Settings().wildRotationDegree;
    float turn = engine::Random::Range(0, 2) == 0 ? degrees : -degrees;
    glm::vec3 e = transform()->eulerAngles();
    engine::Tweens::Rotate(transform(), {e.x, e.y + turn, e.z}, kTurnDuration);
}

// Requested turns.

void MountAnimalController::NewDirection(const glm::vec3& direction, std::function<void(bool)> callback) {
    if (isFull && !RiderIsBot()) {
        if (callback) callback(false);
        return;
    }
    engine::Tweens::Kill(transform());
    _turnCallback = std::move(callback);
    glm::vec3 e = transform()->eulerAngles();
    // The lambdas hold only `this`, so starting a turn allocates nothing; a tween or delay outlived by the
    // animal ends without calling.
    engine::Tweens::Rotate(transform(), {e.x, e.y + direction.y, e.z}, kTurnDuration).OnComplete([this] {
        OnTurnCompleted();
    });
}

void MountAnimalController::OnTurnCompleted() {
    if (!LevelManager::RaceRunning()) return;
    if (_turnCallback) _turnCallback(true);
    engine::Routines::Delay(this, kTurnBackDelay, [this] { TurnBack(); });
}

void MountAnimalController::TurnBack() {
    if (!LevelManager::RaceRunning()) return;
    engine::Tweens::Rotate(transform(), {0, 0, 1}, kTurnDuration);
}

// Highlight.

void MountAnimalController::SetMaterial() {
    const engine::MaterialPtr& highlight = GameManager::Settings().animalCatch;
    if (!_meshRenderer || !highlight) return;
    _meshRenderer->SetMaterial(highlight);
}

void MountAnimalController::SetDefaultMaterial() {
    if (_meshRenderer && _defaultMaterial) _meshRenderer->SetMaterial(_defaultMaterial);
}

}  // namespace Dustvane::Script
