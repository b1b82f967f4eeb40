#pragma once
// RayDirection: marks one obstacle probe of an animal. The probe's ray starts at this object's position and
// points along its forward direction; `direction` says which side of the animal it watches.

#include "animals/IDirection.h"
#include "engine/core/World.h"

namespace Vexhollow {

class RayDirection : public engine::Behaviour<RayDirection> {
  public:
    RayDirection() = default;
    explicit RayDirection(IDirection d) : direction(d) {}

    IDirection direction = IDirection::middle;
};

}  // namespace Vexhollow
