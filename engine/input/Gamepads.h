#pragma once
// Gamepads: SDL's game controllers, opened as they are plugged in and closed as they go, so a pad plugged in
// mid-race works at once. Their buttons and sticks reach the game through Input (see Input.h for the map).

union SDL_Event;

namespace engine {

class Gamepads {
  public:
    // Starts SDL's game controller support; SDL then reports every pad already plugged in as added. False
    // (logged) when it cannot start: the game plays without pads.
    static bool Start();
    // Opens an added pad, closes a removed one.
    static void HandleEvent(const SDL_Event& event);
    static int connected();
    // Closes every pad.
    static void Stop();
};

}  // namespace engine
