#pragma once
// LevelController: the root of every level template. It knows the spawn points, the finish line and the
// level's animal creator, fills the level with animals before its first frame, lets the animals far from the
// race sleep and measures the riders' progress.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/RandomCreater.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

class LevelController : public engine::Behaviour<LevelController> {
  public:
    std::vector<engine::Ref<engine::Transform>> spawnPositions;  // 0 to 3: the line-up; 0 starts progress
    engine::Ref<engine::Transform> finishPosition;               // its z is the finish line
    engine::Ref<RandomCreater> animalRandomCreate;
    std::vector<engine::Ref<MountAnimalController>> mountAnimalList;  // the animals the creator placed
    // Animals far from the race sleep (docs/architecture.md). Off, the whole field runs all race long: the
    // field's cost can be measured that way.
    bool letFarAnimalsSleep = true;

    // Below this height a free animal has fallen off the end of the ground and is put away.
    static constexpr float kFallenHeight = -20.0f;

    void Start() override;
    void Update() override;

    // 1 at spawn point 0, 0 at the finish position; not clamped.
    float CalculateLevelProgress(const PlayerMovement* player) const;
    // The rider has reached or passed the finish line's z (x and y do not matter).
    bool CheckFinish(const PlayerMovement* playerMovement) const;

  private:
    void PutAwayFallenAnimals();
    void LetFarAnimalsSleep();
};

}  // namespace Dustvane::Script
