#include "engine/time/FramePacer.h"

namespace engine {

double FramePacer::WaitAfterFrame(double now, int framesPerSecond) {
    if (framesPerSecond <= 0) {
        started_ = false;
        return 0;
    }
    const double period = 1.0 / framesPerSecond;
    if (!started_ || framesPerSecond != framesPerSecond_) {
        started_ = true;
        framesPerSecond_ = framesPerSecond;
        deadline_ = now;
    }
    deadline_ += period;
    const double wait = deadline_ - now;
    if (wait >= 0) return wait;
    // More than a frame behind: start the grid again rather than race to catch up.
    if (wait < -period) deadline_ = now;
    return 0;
}

}  // namespace engine
