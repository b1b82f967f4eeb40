#pragma once
// RiderDustBurst: a puff of dust each time its object is switched on (a landing, a death). With a lifetime it
// destroys its object afterwards; without one the object waits to be switched on again.

#include "engine/core/World.h"

namespace content {

class RiderDustBurst : public engine::Behaviour<RiderDustBurst> {
  public:
    int puffs = 10;
    float destroyAfter = 0;  // seconds; 0 keeps the object

    void OnEnable() override;
};

}  // namespace content
