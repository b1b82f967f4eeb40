#include "util/Alarm.h"

#include "engine/time/Time.h"

using engine::Time;

void Alarm::Start(float rateSecond) {
    _fullTime = rateSecond;
    _targetTime = Time::time() + rateSecond;
    _isStart = true;
}

void Alarm::Stop() {
    _isStart = false;
}

bool Alarm::Check() {
    if (!_isStart || _isPause) return false;
    if (Time::time() < _targetTime) return false;
    _isStart = false;
    return true;
}

void Alarm::Pause() {
    if (_isPause) return;
    _isPause = true;
    _resumeTime = _targetTime - Time::time();
}

void Alarm::Resume() {
    if (!_isPause) return;
    _isPause = false;
    _targetTime = Time::time() + _resumeTime;
}

float Alarm::RemainingTime() const {
    return _targetTime - Time::time();
}

float Alarm::Percent() const {
    // Nothing in the game asks for the progress of a zero-length alarm; it is due at once, so it reads done.
    if (_fullTime == 0) return 1;
    if (_isPause) return (_fullTime - _resumeTime) / _fullTime;
    return (_fullTime - (_targetTime - Time::time())) / _fullTime;
}
