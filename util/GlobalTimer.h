#pragma once
// A polled repeat gate on the game clock: its owner calls Repeat(interval) every frame and gets true once
// per interval, each interval counted from the call that fired (late polls are not caught up).
//
// Delayed mode (GlobalTimer(true)): the first Repeat arms the deadline and, for an interval above 0, answers
// false. Immediate mode (GlobalTimer() or GlobalTimer(false)): the first Repeat answers true at once and the
// second arms the deadline.

class GlobalTimer {
  public:
    GlobalTimer() = default;
    explicit GlobalTimer(bool isStart) : repeatBool(isStart) {}

    bool Repeat(float time);
    // The next firing a full interval (of the latest Repeat) from now. Before the deadline is armed, the
    // next Repeat overwrites it.
    void Reset();

    // The deadline: the game-clock time of the next firing; 0 until first set. Read by other code to see how
    // soon it fires (bots, to see how soon their animal turns wild).
    float offsetTime = 0;

  private:
    float repeatTime = 0;      // the interval of the latest Repeat; Reset arms the next deadline with it
    bool repeatBool = false;   // while false, the next Repeat fires at once (the immediate mode's first call)
    bool isStartTime = false;  // the delayed mode's first deadline has been armed
};
