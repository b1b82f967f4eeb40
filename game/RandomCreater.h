#pragma once
// RandomCreater: scatters copies of templates at random points of a box between two corner markers, skipping
// points that lie over blocking objects (layer 6). The level controller calls it once per level.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class RandomCreater : public engine::Behaviour<RandomCreater> {
  public:
    static constexpr int kBlockingLayer = 6;
    static constexpr float kProbeHeight = 25;  // a point is probed from this far above it
    static constexpr float kProbeRadius = 1;

    int count = 0;  // objects to place
    std::vector<engine::Ref<engine::GameObject>> templateList;
    engine::Ref<engine::Transform> maxRange;  // one corner of the placement box
    engine::Ref<engine::Transform> minRange;  // the opposite corner
    engine::Ref<engine::Transform> parent;    // where the copies are attached
    bool isRandomRotate = false;
    std::vector<engine::Ref<engine::GameObject>> items;  // the copies of the last CreateObject, in order
    // Blocked draws in a row after which placement gives up (the box may lie wholly over obstacles).
    int maxBlockedDraws = 1000;

    // Places `count` new objects (fewer, with an error, when free points cannot be found).
    void CreateObject();
    // Removes the objects of the last placement at once.
    void Clear();
    // True when the first thing under `center` is on the blocking layer.
    bool CheckBlock(const glm::vec3& center) const;

  private:
    engine::GameObject* PlaceCopy(const engine::GameObject& original, const glm::vec3& point);
    void SetTemplatesActive(bool active);
    std::string LevelName() const;
};
