/*
 * Each firing moves a single deadline on from the current time.
 */
#include "util/GlobalTimer.h"

#include "engine/time/Time.h"

using engine::Time;

bool GlobalTimer::Repeat(float time) {
    repeatTime = time;
    if (!repeatBool) {
        offsetTime = Time::time() + time;
        repeatBool = true;
        return true;
    }
    // Immediate mode passes here on its second call: Repeat(2) fires at 10, and a poll at 10.5
    // moves the deadline from 12 to 12.5.
    if (!isStartTime) {
        offsetTime = Time::time() + time;
        isStartTime = true;
    }
    if (Time::time() >= offsetTime) {
        offsetTime = Time::time() + time;
        return true;
    }
    return false;
}

void GlobalTimer::Reset() {
    offsetTime = Time::time() + repeatTime;
}
