#pragma once
// Input: the state game code reads each frame. The primary pointer is mouse button 0 or the first touch (the
// first finger down while no pointer is active, until that finger lifts); positions and deltas are in canvas
// units (see CanvasMetrics). Keys are named as SDL names them ("F1", "Escape", "Return", "A", "`").
//
// Keyboard and gamepad play: Space (a gamepad's A) held and released is the primary pointer held and released
// where it stands -- a press and a release for the game, never a click for the interface; Left / Right (the
// D-pad, the left stick) make the steering axis. A gamepad's A also sends Return, B and Start send Escape,
// and the D-pad sends Left, Right, Up and Down.
//
// Each frame the App calls BeginFrame, then HandleEvent for every window event, then InputScript::Feed.
// Devices and scripts feed the same state through the Inject calls, so game code cannot tell them apart.

#include <string>
#include <string_view>
#include <vector>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/input/CanvasMetrics.h"

namespace engine {

// The kind of device the player last played or pointed with, so hints can name it.
enum class InputDevice { Touch, Mouse, Keyboard, Gamepad };

class Input {
  public:
    // The pointer went down this frame.
    static bool pointerPressed();
    // The pointer is down (after this frame's events).
    static bool pointerHeld();
    // The pointer came up this frame. A press and release within one frame report both, and not held.
    static bool pointerReleased();
    // Last known pointer position, canvas units from the bottom left.
    static glm::vec2 pointerPosition();
    // How far the held pointer moved this frame, canvas units.
    static glm::vec2 pointerDelta();

    // The key was pressed this frame (case-insensitive SDL key name); held-key repeats do not count.
    static bool GetKeyDown(std::string_view name);
    // The key is held down now.
    static bool GetKey(std::string_view name);
    // The names of the keys pressed this frame, in order.
    static const std::vector<std::string>& keysDown();
    // The steering keys and stick: -1 full left, +1 full right, 0 at rest.
    static float steerAxis();
    // The keys the race plays with (the player's bindings): steering left and right, and the press key that
    // leaps and lands. Defaults: Left, Right, Space. A gamepad's D-pad and A follow them.
    static void SetPlayKeys(std::string_view steerLeft, std::string_view steerRight, std::string_view press);
    static const std::string& pressKey();
    // What the player used last: a finger (or an input script's pointer), the mouse, the keyboard or a
    // gamepad. Touch until anything says otherwise.
    static InputDevice device();
    // The primary pointer is held by the press key (Space, a gamepad's A) rather than a mouse, finger or
    // script: it has no place of its own, and the interface ignores it.
    static bool pointerFromKey();
    // Text typed this frame, UTF-8.
    static const std::string& textInput();
    static bool backspacePressed();
    static bool returnPressed();

    // Frame loop side.
    static void BeginFrame();
    static void HandleEvent(const SDL_Event& event);
    // The drawable size in pixels and pixels per window unit (mouse events come in window units; 2 on a
    // high-density display). Headless default: 1080 × 1920, ratio 1.
    static void SetDrawableSize(int width, int height, float pixelsPerWindowUnit = 1.0f);
    static const CanvasMetrics& canvas();
    // Forgets everything: no pointer, no keys, default drawable (tests).
    static void Reset();

    // What devices and scripts report, in canvas units.
    static void InjectPress(glm::vec2 canvasPosition);
    static void InjectMove(glm::vec2 canvasPosition);
    static void InjectRelease();
    // A key went down (InjectKey) or up. A key that goes down and never up is held until Reset or focus loss.
    static void InjectKey(std::string_view name);
    static void InjectKeyUp(std::string_view name);
    // The gamepad's left stick, -1 (left) to 1 (right), dead zone already applied.
    static void InjectStick(float x);
    static void InjectText(std::string_view utf8);

  private:
    // Who holds the primary pointer.
    enum class Owner { None, Mouse, Touch, Script, Key };
    struct State;
    static State& S();
    static void Press(Owner owner, glm::vec2 position);
    static void Move(Owner owner, glm::vec2 position);
    static void Release(Owner owner);
    static void ReleaseEveryKey();
    static void HandleGamepad(const SDL_Event& event);
    static void SetDevice(InputDevice device);
};

}  // namespace engine
