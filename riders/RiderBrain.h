#pragma once
// RiderBrain: the component that drives a bot rider. The rider starts it when the race starts; the bot
// controller derives from it, so the rider needs to know nothing of the bots.

#include "engine/core/World.h"

namespace Dustvane::Script {

class RiderBrain : public engine::Component {
  public:
    // The race has started: begin thinking.
    virtual void StartLevel() = 0;
};

}  // namespace Dustvane::Script
