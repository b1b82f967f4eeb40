#pragma once
// Drives the game clock for the timer tests. Steps are binary fractions so the clock lands on exact values.

#include <algorithm>

#include "engine/time/Time.h"

// Frames of at most a quarter second (the clock caps a frame at a third) until `seconds` of real time passed.
inline void Advance(float seconds) {
    while (seconds > 0) {
        const float step = std::min(seconds, 0.25f);
        engine::Time::BeginFrame(step);
        seconds -= step;
    }
}

// The clock at a round time, at scale 1, so that tests do not start at 0 where "clock + t" hides mistakes.
inline void ResetClockTo(float seconds) {
    engine::Time::Reset();
    Advance(seconds);
}
