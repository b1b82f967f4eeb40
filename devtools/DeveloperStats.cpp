/*
 * Collects one frame's figures from the engine and the allocation counter, and adds the frame and
 * physics times to their histories. Sample belongs once in each frame, because the allocation
 * figure covers everything since the previous call.
 */
#include "devtools/DeveloperStats.h"

#include "engine/app/App.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"

void DeveloperStats::Sample(engine::App& app) {
    Frame f;
    f.frameTime = engine::Time::unscaledDeltaTime();
    f.fixedSteps = app.fixedStepsLastFrame();
    f.physicsTime = app.physicsSecondsLastFrame();
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::TryCurrent())
        f.colliders = physics->colliderCount();
    f.drawCalls = app.drawCalls();
    if (const engine::Renderer* renderer = app.renderer()) f.meshBatches = renderer->meshBatches();
    f.interfaceDrawCalls = engine::ui::UiSystem::lastDrawCalls();
    if (AllocationCounter::installed()) {
        AllocationCounter::Counts now = AllocationCounter::Read();
        // The counter is a running total, so the figure is a difference: 1200 after 1150 gives 50.
        f.allocations = hasPrevious_ ? static_cast<int64_t>(now.allocations - previous_.allocations) : 0;
        f.liveBlocks = now.live();
        previous_ = now;
        hasPrevious_ = true;
    }
    last_ = f;
    frameTimes_.Push(f.frameTime);
    physicsTimes_.Push(static_cast<float>(f.physicsTime));
}

void DeveloperStats::Reset() {
    last_ = Frame{};
    frameTimes_.Clear();
    physicsTimes_.Clear();
    // Clearing the flag is enough: previous_ is not read again until Sample has overwritten it.
    hasPrevious_ = false;
}
