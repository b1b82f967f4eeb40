#pragma once
// PointerGesture: whether the pointer's current gesture belongs to the interface. A gesture that begins on an
// interface element that takes the pointer (a button, the tuning panel's card) is the interface's from its
// press to its release, so the race neither steers, leaps nor lands on it. Call OnInterface once a frame
// before reading the pointer.

class PointerGesture {
  public:
    bool OnInterface();

  private:
    bool _onInterface = false;
};
