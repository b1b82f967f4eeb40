#pragma once
// LevelController: the root of every level template. It knows the spawn points, the finish line and the
// level's animal creator, fills the level with animals before its first frame, lets the animals far from the
// race sleep and measures the riders' progress.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/AwakeStretch.h"
#include "game/RandomCreater.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

class LevelController : public engine::Behaviour<LevelController> {
  public:
    std::vector<engine::Ref<engine::Transform>> spawnPositions;  // 0 to 3: the line-up; 0 starts progress
    engine::Ref<engine::Transform> finishPosition;               // its z is the finish line
    engine::Ref<RandomCreater> animalRandomCreate;
    // The animals the creator placed. Others may be appended; a list refilled from the start is taken anew.
    std::vector<engine::Ref<MountAnimalController>> mountAnimalList;
    // Animals far from the race sleep (docs/architecture.md), and during the countdown the field beyond what
    // the riders and the camera reach sleeps already. Off, the whole field runs all race long: the field's
    // cost can be measured that way.
    bool letFarAnimalsSleep = true;
    static constexpr const char* kObstaclesChild = "Obstacles";  // the child holding the level's obstacles
    // At most this many animals fall asleep in one frame of the countdown: nothing moves before the start, so
    // the field can go to sleep over the countdown's first frames instead of all in one.
    static constexpr int kCountdownSleepsPerFrame = 400;

    void Start() override;
    void Update() override;

    // What the main camera can show of the field this frame (AwakeStretch::InSightOf), worked out before the
    // animals' frames (they come after the level): a free animal outside it rests what only shows.
    const AwakeStretch& sight() const { return _sight; }

    // Takes away the obstacles (children of "Obstacles") that stand less than `distance` units beyond the
    // start line (spawn point 0's z). Before the level's first frame, so the animals are placed without them.
    void ClearTrack(float distance);
    // 1 at spawn point 0, 0 at the finish position; not clamped.
    float CalculateLevelProgress(const PlayerMovement* player) const;
    // The rider has reached or passed the finish line's z (x and y do not matter).
    bool CheckFinish(const PlayerMovement* playerMovement) const;

  private:
    // A sleeping animal as the sleeping field sees it: where it stands, since when and how fast it would run,
    // so that a frame reads these numbers and touches only the few sleepers that wake or catch up.
    struct Sleeper {
        float z;
        float sleptAt;
        float speed;
        uint32_t index;  // in mountAnimalList
    };

    void LetFarAnimalsSleep();
    // Takes in the animals appended to mountAnimalList since the last frame (all of them after a refill).
    void TrackNewAnimals();
    static Sleeper SleeperOf(const MountAnimalController& animal, uint32_t index);
    // Notes in _reached the sleepers whose numbers say the stretch reaches them now (from where they stand to
    // where they would have run to).
    void FindReachedSleepers(const AwakeStretch& stretch);
    // Puts a free animal outside the stretch to sleep, wakes or moves on a sleeper the stretch reaches;
    // whether it sleeps afterwards.
    bool LookAt(MountAnimalController& animal, const AwakeStretch& stretch, int& sleepsLeft);
    // Moves the animals that fell asleep or woke up this frame to their new side.
    void RegroupField();
    void StartSleepersClocks();

    // The field split by the sleeping code, both sorted by place in mountAnimalList: the animals not asleep
    // (ridden and put-away ones included) and the sleepers.
    std::vector<uint32_t> _notAsleep;
    std::vector<Sleeper> _sleepers;
    static constexpr uint32_t kGone =
        UINT32_MAX;  // an entry that changed sides (or whose animal is destroyed)
    // This frame's scratch, kept for its storage: the sleepers reached, those that fell asleep and woke up,
    // and the regrouped lists.
    std::vector<uint32_t> _reached;
    std::vector<Sleeper> _fellAsleep;
    std::vector<uint32_t> _wokeUp;
    std::vector<uint32_t> _notAsleepNext;
    std::vector<Sleeper> _sleepersNext;
    AwakeStretch _sight = AwakeStretch::WholeTrack();
    size_t _tracked = 0;           // entries of mountAnimalList taken in
    bool _sleepClocksRun = false;  // the race has started: sleepers would be running
};

}  // namespace Dustvane::Script
