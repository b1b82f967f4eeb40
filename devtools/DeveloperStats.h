#pragma once
// DeveloperStats: the figures the developer overlay shows, gathered once per frame after the frame's work:
// frame time and its history, fixed steps and the time they took, colliders, draw calls and heap allocations
// of the frame. Gathering never allocates. The riders and the settings record are read live by the overlay
// itself.

#include <cstdint>

#include "devtools/AllocationCounter.h"
#include "devtools/FrameTimeHistory.h"

namespace engine {
class App;
}

class DeveloperStats {
  public:
    struct Frame {
        float frameTime = 0;     // real seconds since the frame before
        int fixedSteps = 0;      // FixedUpdate and physics steps run in the frame
        double physicsTime = 0;  // real seconds those steps took
        int colliders = 0;       // in the physics world
        int drawCalls = 0;       // of the 3D pass (shadow, sky, meshes, puffs)
        int meshBatches = 0;     // of the main pass: one per mesh and material in view
        int interfaceDrawCalls = 0;
        int64_t allocations = -1;  // heap allocations made since the previous sample; -1 when not counted
        int64_t liveBlocks = -1;   // heap blocks allocated and not yet released; -1 when not counted
    };

    // One frame's figures; the first sample after a Reset has no allocation count of its own yet.
    void Sample(engine::App& app);
    // Forgets the history (the overlay opening again).
    void Reset();

    const Frame& last() const { return last_; }
    const FrameTimeHistory& frameTimes() const { return frameTimes_; }
    const FrameTimeHistory& physicsTimes() const { return physicsTimes_; }

  private:
    Frame last_;
    FrameTimeHistory frameTimes_;
    FrameTimeHistory physicsTimes_;
    AllocationCounter::Counts previous_;
    bool hasPrevious_ = false;
};
