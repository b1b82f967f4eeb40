#pragma once
// FramePacer: keeps a windowed game at its target frame rate. After each frame the App asks how long to wait
// before the next one starts; frames that end early sleep the rest of their share, frames that run late start
// the next one at once. Deadlines follow a fixed grid, so the rate holds on average; after a hitch longer
// than a frame the grid starts again from now, so no burst of frames runs to catch up.

namespace engine {

class FramePacer {
  public:
    // Seconds to wait when a frame ends at `now` (seconds on any steady clock) with `framesPerSecond` wanted;
    // 0 when the frame is late or the rate is 0 or less (no limit).
    double WaitAfterFrame(double now, int framesPerSecond);
    // Forgets the grid: the next frame starts a new one (after a pause, when frames stopped for a while).
    void Restart() { started_ = false; }

  private:
    bool started_ = false;
    int framesPerSecond_ = 0;
    double deadline_ = 0;  // when the next frame should start
};

}  // namespace engine
