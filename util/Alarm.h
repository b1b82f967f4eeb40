#pragma once
// A one-shot countdown on the game clock with pause and resume. Its owner starts it and polls Check() each
// frame or tick; Check is the only call that fires, once per Start. It slows and freezes with the time scale.

class Alarm {
  public:
    // Due `rateSecond` game seconds from now. A paused alarm stays paused.
    void Start(float rateSecond);
    // Clears IsStart only: the due time and the pause stay.
    void Stop();
    // True once, at the first poll at or after the due time, while started and not paused.
    bool Check();
    // Keeps the time left; a second Pause keeps the first one's.
    void Pause();
    // Due the kept time from now.
    void Resume();

    bool IsStart() const { return _isStart; }
    bool IsPause() const { return _isPause; }
    // Game seconds to the due time; negative after it, and it keeps counting while paused or stopped.
    float RemainingTime() const;
    // 0 at Start, 1 at the due time, beyond 1 afterwards; frozen while paused. A zero duration reads 1.
    float Percent() const;

  private:
    float _targetTime = 0;
    bool _isStart = false;
    bool _isPause = false;
    float _resumeTime = 0;
    float _fullTime = 0;
};
