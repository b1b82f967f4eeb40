#pragma once
// PositionConstraint: moves its object toward a source transform's position plus an offset, by `weight`
// (0 stays at the rest position, 1 follows exactly). Applied in LateUpdate, after the source has moved.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class PositionConstraint : public Behaviour<PositionConstraint> {
  public:
    Ref<Transform> source;
    float weight = 1.0f;
    glm::vec3 offset{0.0f};  // world units added to the source's position
    // Where the object sits at weight 0 (world position).
    glm::vec3 restPosition{0.0f};
    // Axes left free keep the object's own value (e.g. a marker that stays on the ground: y free).
    bool constrainX = true;
    bool constrainY = true;
    bool constrainZ = true;
    // Off: the constraint holds still.
    bool active = true;

    void LateUpdate() override;
    // Applies the constraint now (LateUpdate calls it).
    void Apply();
};

}  // namespace engine
