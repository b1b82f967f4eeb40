#pragma once
// PlayerMovement: a rider, the self player or a bot. It starts the race seated on its own animal and is
// pinned to the seat of whatever animal it rides. A leap throws it off along an arc 1.5 × jumpDistance ahead;
// while it flies, CatchAnimal lands it at once on the animal its mount detector has selected. It dies when
// its body touches an obstacle during the race.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
}

namespace Dustvane::Script {

class MountAnimalController;
class MountDetector;
class PlayerMesh;

class PlayerMovement : public engine::Behaviour<PlayerMovement> {
  public:
    static constexpr float kLeapReach = 1.5f;  // a leap lands this many jumpDistances ahead
    static constexpr float kLeapEndHeight = 1.8f;
    static constexpr float kDeadHeight = 2.0f;  // a rider that dies mounted lies at this height
    // In a race, a leap that ends with nothing to land on hangs the settings' missedLandingHover at the arc's
    // end, then the rider drops to the ground (it can still land on an animal passing under on the way down)
    // and, once there, is out. Without it a rider over an empty stretch would hang for ever and the race
    // never end.
    static constexpr float kFallGravity = 9.8f;  // units per second squared, for a rider dropping off its arc
    static constexpr float kGroundHeight = 0.0f;  // the top of every level's ground
    static constexpr float kLyingHeight = 0.2f;   // a rider lying dead on the ground
    static constexpr float kDustAhead = 3.0f;     // the landing dust rises this far ahead of the animal

    bool Alive() const { return _alive; }
    void SetAlive(bool alive) { _alive = alive; }
    bool Finished() const { return _finished; }
    void SetFinished(bool finished) { _finished = finished; }
    bool isFly = false;                                   // in the air between a leap and a landing
    engine::Ref<MountAnimalController> mountTemplate;     // template of the rider's starting animal
    engine::Ref<engine::Animator> animator;               // "Throw" while leaping, "IsDead" at death
    engine::Ref<MountDetector> mountDetector;             // the landing-target detector, made by StartLevel
    engine::Ref<engine::GameObject> animalCrashDetector;  // active while the rider is mounted
    engine::Ref<engine::GameObject> mountDetectorPoint;   // the point the mount detector follows
    engine::Ref<engine::GameObject> indicatorWarning;     // the self player's wild-animal warning
    engine::Tween jumpSequence;                           // the running leap
    bool isBot = false;
    // A brain (a RiderBrain component: a bot's controller, or the autopilot on the self player) steers this
    // rider: its animal turns when the brain asks, and the pointer and drag stand aside.
    bool IsSteeredByBrain() const;
    bool isStart() const { return _isStart; }
    bool isFistDown = false;  // used only by the self player's input
    PlayerMesh* playerMesh() const { return _playerMesh.Get(); }
    engine::Ref<MountAnimalController> mountAnimal;  // the animal ridden now; none while flying
    engine::Ref<engine::GameObject> dustParticle;    // template of the dust made at each landing
    engine::Transform* BaseParent() const { return _baseParent.Get(); }
    engine::Ref<engine::GameObject> nameHubPanel;  // template of the floating name label (see NameLabel)

    // The name on the rider's label: a bot name, or the profile's name for the self player (set at Start).
    std::string displayName;
    // The place the game gave this rider (1 to 4), 0 while it has none.
    int place = 0;
    // Counts for the state dump and the race simulator: leaps off an animal and landings on one.
    int leaps = 0;
    int landings = 0;
    engine::GameObject* colorIndicator() const { return _colorIndicator.Get(); }
    engine::GameObject* nameLabel() const { return _nameLabel.Get(); }
    engine::GameObject* landingDust() const { return _landingDust.Get(); }
    MountAnimalController* oldMountAnimal() const { return _oldMountAnimal.Get(); }
    float jumpDuration() const { return _duration; }
    // How much of the latest leap has passed: 0 as it starts, 1 when its arc ends, beyond 1 while hanging.
    float LeapShare() const;

    // Gives the rider its starting animal at the spawn point; a rider is initialised once.
    void Init(engine::Transform* spawnPosition);
    // The race starts: the rider gets its mount detector and a bot starts thinking.
    void StartLevel(engine::Transform* activeLevelBase);
    // Leaps off the current animal; 0 uses the rider's own duration, any other value becomes it.
    void ThrowCharacter(float duration);
    // Lands on the detector's selected animal, unless it is gone, taken, or the animal just left.
    void CatchAnimal();
    void Die();
    // Straight-line distance to the active level's finish position.
    float CalculateFinishDistance() const;
    // The rider is off its animal: the crash detector goes.
    void LeaveMount();

    void Start() override;
    void Update() override;

  private:
    void FollowSeat();
    void FallWhenNoLandingCame();
    void DropTowardTheGround();
    void FallWhenDeadInTheAir();
    void StandAfterTheFinish();
    void StartLeapArc();
    void CatchEffect(engine::Transform* targetMount);
    void RaiseLandingDust(const MountAnimalController& target);
    void CreateColorIndicator();
    void CreateNameLabel();
    void CreateLandingDust();
    void PlaySound(const char* key) const;

    float _duration = 1;
    float _height = 25;
    bool _alive = true;
    bool _finished = false;
    bool _isStart = false;  // Init has seated the rider (it seats a rider once)
    engine::Ref<PlayerMesh> _playerMesh;
    engine::Sequence smushSequence;  // the squash of the animal landed on last
    engine::Ref<engine::Transform> _baseParent;
    engine::Ref<MountAnimalController> _oldMountAnimal;
    float _hangTime = 0;       // game seconds since the leap's arc ended without a landing
    float _fallSpeed = 0;      // units per second down, while dropping after a missed landing
    float _deadFallSpeed = 0;  // units per second down, while a rider who died in the air falls
    float _leapStartTime = 0;  // game time of the latest leap
    glm::vec3 _defaultScale{1.0f};
    engine::Ref<engine::GameObject> _colorIndicator;
    engine::Ref<engine::GameObject> _nameLabel;
    engine::Ref<engine::GameObject> _landingDust;
    // The leap of the latest ThrowCharacter, read by the arc's updates.
    glm::vec3 _leapStart{0.0f};
    glm::vec3 _leapEnd{0.0f};
};

}  // namespace Dustvane::Script
