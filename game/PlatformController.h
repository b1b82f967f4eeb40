#pragma once
// PlatformController: a design-time tool for the ground. It lays a row of copies of one ground tile end to
// end down the track; the level builder calls it and the tiles become part of the level. The running game
// never calls it.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class MeshRenderer;
}

class PlatformController : public engine::Behaviour<PlatformController> {
  public:
    engine::Ref<engine::GameObject> basePlatform;  // the tile to copy
    float ofsetX = 0;                              // gap between consecutive tiles
    int startPlatformCount = 0;                    // tiles to lay
    engine::Ref<engine::Transform> startPosition;  // not read

    void CreatePlatform();
    void Clear();
    const std::vector<engine::Ref<engine::GameObject>>& platforms() const { return _platformList; }

  private:
    // The size of the tile mesh's bounding box in the mesh's own units.
    glm::vec3 BasePlatformSize() const;

    engine::Ref<engine::MeshRenderer> _platformMesh;
    std::vector<engine::Ref<engine::GameObject>> _platformList;
};
