#pragma once
// MountAnimalController: a rideable animal. It runs forward in the direction it faces, pulled down by
// gravity, through its character mover. Free, it runs at the base speed and lets its obstacle probes swerve
// it; ridden, it runs faster, pins its rider to the seat, hands the self player's drag to its steering and
// runs the ride clock: after the wild time-out it hops, shakes and veers left or right at a fixed interval.
// Turns asked for from outside (probes, bots) are short rotation tweens that end by facing straight down the
// track again.

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "util/GlobalTimer.h"

namespace engine {
class Animator;
class CharacterMover;
class DustPuffs;
class MeshRenderer;
}  // namespace engine
namespace Vexhollow {
class AnimalRaycaster;
}
class ManualRotate;

namespace Dustvane::Script {

class PlayerMovement;

class MountAnimalController : public engine::Behaviour<MountAnimalController> {
  private:
    // What a running animal's every frame reads, together at the start of the object (frameReadSize), so
    // that a field of thousands brings few lines of each animal into the cache.
    engine::Ref<engine::Animator> _animator;
    float _moveSpeed = 0;
    float _tempY = 0;
    bool _asleep = false;
    bool _halting = false;    // slowing to a stop under a finished rider (Halt)
    bool _dustShown = false;  // what the dust trail was last switched to
    bool _looksShown = true;  // the legs' swing and the dust's work run (ShowLooks)

  public:
    static constexpr const char* kBodyPath = "Mesh/idle/Geometry/geo/pCube1";
    static constexpr const char* kDustTrailName = "DustTrail";
    static constexpr float kRiddenPlaybackSpeed = 1.3f;
    static constexpr float kTurnDuration = 0.2f;   // seconds of a requested turn, a veer, a turn back
    static constexpr float kTurnBackDelay = 0.2f;  // real seconds between a completed turn and the turn back
    static constexpr float kShakeDuration = 0.2f;
    static constexpr float kHaltDeceleration = 10.0f;  // units per second squared, once its rider finished
    // Below this height a free animal has fallen off the end of the ground and puts itself away.
    static constexpr float kFallenHeight = -20.0f;

    engine::Ref<engine::CharacterMover> characterController;
    bool isFull = false;                           // a rider sits on the animal
    bool isTutorial = false;                       // runs without a race; its ride clock never runs
    engine::Ref<engine::Transform> placeLocation;  // the seat
    engine::Ref<engine::Transform> target;         // not read by the game
    engine::Ref<ManualRotate> animalRotate;        // the steering; found on this object when left empty
    engine::Ref<Vexhollow::AnimalRaycaster> animalRaycaster;  // set by the prober itself
    bool isDetect = false;                                    // bots skip animals that have it
    engine::Ref<engine::Transform> mountObjectTransform;      // the visible body the wild shakes move
    GlobalTimer wildTimer{true};                              // the ride clock; bots read its offsetTime

    engine::Animator* animator() const { return _animator.Get(); }

    // Stores the prober and switches it on (the prober calls it before its first frame).
    void SetAnimalRaycaster(Vexhollow::AnimalRaycaster* raycaster);
    // One frame of motion along velocity's x and z at moveSpeed; the vertical speed comes from gravity and
    // hops.
    void Move(const glm::vec3& velocity, float moveSpeed);
    void PutAwayIfFallen();
    // A rider mounts: faster, ride clock restarted, the self player's drag handed to the steering.
    void JoinPlayer(PlayerMovement* player);
    // The rider leaves.
    void ExitPlayer();
    // This ride turns wild after `seconds` of riding instead of the settings' wildTimeOut (a gentle first
    // race's start); the next rider's ride has the usual time-out again.
    void StayCalmFor(float seconds);
    // Asks for a turn by direction.y degrees from the current heading: a kTurnDuration rotation tween, after
    // whose end the animal turns back to face the track (kTurnBackDelay real seconds later). The callback
    // runs at most once:
    // - with true during tween playback (frame step 6) in the frame the turn completes, if a race is running
    //   then; the turn back is scheduled right after it returns;
    // - with false at once, inside this call, when the self player rides the animal (who steers it instead).
    // It never runs when the turn does not complete: a later NewDirection replaces it (the earlier turn's
    // tween, and any other on the animal's transform, is killed and its callback dropped), the animal's
    // tweens are killed (a restart kills every tween), the animal is destroyed before the end, or the race is
    // over when it ends. A caller that waits for it must be ready never to hear back.
    void NewDirection(const glm::vec3& direction, std::function<void(bool)> callback);
    // Far from every rider and out of the camera's sight a free animal sleeps (the level decides): its
    // object is deactivated, so its legs, dust, probes and mover idle and its collider leaves the physics
    // world, and it stands where it fell asleep. The field must look the same when the race comes near as if
    // it had run all along, so waking (or catching up) moves it on to where it would have run by now,
    // straight down the track at its speed. A ridden animal never sleeps.
    void Sleep();
    void Wake();
    // Moves a sleeping animal on to where it would have run by now; it sleeps on from there.
    void CatchUp();
    bool asleep() const { return _asleep; }
    // The z the animal would have reached by now: its own while awake.
    float runningZ() const;
    // The game time since which a sleeper would have been running.
    float sleptAt() const { return _sleptAt; }
    // A sleeper's clock starts again from now: the field slept through the countdown, when nothing runs.
    void RestartSleep();
    // Its rider has finished: the animal slows to a stop and goes wild no more.
    void Halt();
    bool halting() const { return _halting; }
    // Highlights the animal as a flying rider's landing target, and takes the highlight away.
    void SetMaterial();
    void SetDefaultMaterial();

    float moveSpeed() const { return _moveSpeed; }
    float verticalSpeed() const { return _tempY; }
    bool isRideTimeOut() const { return _isRideTimeOut; }
    PlayerMovement* player() const { return _player.Get(); }
    engine::MeshRenderer* meshRenderer() const { return _meshRenderer.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // The running animal's frame reads its mover, Bullet's object behind it and its animator.
    void PrefetchFrameReads(int step) const override;
    size_t frameReadSize() const override;

  private:
    // The rider is steered by a brain: a bot, or the self player on autopilot.
    bool RiderIsBot() const;
    void SetAnimalRotate();
    // Inside what the active level's camera can show (everywhere without a level).
    bool InCameraSight() const;
    // Switches the legs' swing and the dust trail's work on or off.
    void ShowLooks(bool shown);
    void ShowDust(bool shown);
    void PlayRunAnimation(bool ridden);
    void PinRider();
    void RideTimeOut();
    void SlowDown();
    void Hop();
    void ShakeBody();
    void ShowWarning(bool visible);
    void RandomDirection();
    void OnTurnCompleted();
    void TurnBack();

    engine::Ref<engine::GameObject> _dustParticle;
    engine::Ref<PlayerMovement> _player;
    bool _isValueSet = false;         // a rider has joined once; until then the creation sets the base speed
    GlobalTimer _warningTimer{true};  // shows the self player's warning every wild time-out / 1.5 s of riding
    GlobalTimer _wildRepeatTimer;
    float _wildTimeOut = 0;
    float _wildRepeatTimeOut = 0;
    float _wildJumpPower = 0;
    bool _isRideTimeOut = false;  // the ride clock has fired: the animal is wild
    // The vertical speed: gravity lowers it every frame in the air, a wild hop sets it, the ground holds it
    // at 0; scaled by the move speed like the horizontal motion.
    float _sleptAt = 0;  // game time
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::MaterialPtr _defaultMaterial;
    // The callback of the turn now running; a later request replaces it, as it stops the earlier turn.
    std::function<void(bool)> _turnCallback;
    // Read only when the animal crosses the edge of the camera's sight, so kept out of the way of what its
    // every frame reads.
    engine::Ref<engine::DustPuffs> _dustPuffs;

  public:
    // The legs' swing, posed from the animator's clock. Like the dust trail it only shows: a free animal out
    // of the camera's sight (LevelController::sight) switches both off, and on again as it comes into sight,
    // where the legs take the pose of the animator's time at once and the dust goes on as if it had run.
    // Ridden and tutorial animals always show. (Declared last: it is read only at the sight's edge.)
    engine::Ref<engine::Component> legPose;
};

}  // namespace Dustvane::Script
