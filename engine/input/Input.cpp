/*
 * Turns SDL events and the Inject calls into one pointer, lists of key names, a stick value and
 * typed text, which game code polls. Mouse, finger, play key and script all go through Press, Move
 * and Release, where the first to press owns the pointer until it lets go. Pad buttons are
 * translated into key names and take the keyboard's path. All of it lives in one static State.
 * BeginFrame has to come before a frame's events, because it clears what lasts one frame; holds
 * and the stick stay until something changes them.
 */
#include "engine/input/Input.h"

#include <SDL_keyboard.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {
constexpr std::string_view kDefaultPressKey = "Space";
constexpr std::string_view kDefaultSteerLeft = "Left";
constexpr std::string_view kDefaultSteerRight = "Right";
}  // namespace

// Pressed, released, delta, keysDown, text, backspace and enter last one frame; the rest persists.
// A press and release within one frame leave both flags true and held false, so a quick tap is not
// lost.
struct Input::State {
    // None exactly while `held` is false: Press and Release change the two together.
    Owner owner = Owner::None;
    bool pressed = false;
    bool held = false;
    bool released = false;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    SDL_FingerID finger = 0;  // the primary finger while a touch owns the pointer

    std::vector<std::string> keysDown;  // names; short enough to live inside std::string, no heap per frame
    // Holds a name once at most, since InjectKey looks before adding; keysDown may hold repeats.
    std::vector<std::string> keysHeld;
    float stick = 0.0f;
    std::string text;
    bool backspace = false;
    bool enter = false;

    // A usable default, so positions convert even before the first SetDrawableSize.
    CanvasMetrics canvas = CanvasMetrics::ForDrawable(1080, 1920);
    // SDL gives mouse positions in window units, which can be larger than a pixel on dense
    // displays.
    float pixelsPerWindowUnit = 1.0f;

    std::string pressKey{kDefaultPressKey};
    std::string steerLeft{kDefaultSteerLeft};
    std::string steerRight{kDefaultSteerRight};
    InputDevice device = InputDevice::Touch;
};

Input::State& Input::S() {
    static State state;
    return state;
}

namespace {

// The left stick's rest: smaller deflections are a worn stick's drift, not steering.
constexpr float kStickDeadZone = 0.25f;

// Ignores case. The sizes are compared first because std::equal would otherwise read past a
// shorter `b`. The casts are needed as tolower is undefined for negative values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// At 2 pixels per window unit, x = 100 becomes pixel 200 before the canvas scale is applied.
glm::vec2 FromWindow(const CanvasMetrics& canvas, float pixelsPerWindowUnit, int x, int y) {
    return canvas.ToCanvas(static_cast<float>(x) * pixelsPerWindowUnit,
                           static_cast<float>(y) * pixelsPerWindowUnit);
}

// SDL gives finger positions as fractions of the window, so they go straight to pixels: 0.5 of a
// 1080 wide drawable is 540.
glm::vec2 FromNormalised(const CanvasMetrics& c, float x, float y) {
    return c.ToCanvas(x * static_cast<float>(c.drawableWidth), y * static_cast<float>(c.drawableHeight));
}

}  // namespace

bool Input::pointerPressed() {
    return S().pressed;
}
bool Input::pointerHeld() {
    return S().held;
}
bool Input::pointerReleased() {
    return S().released;
}
glm::vec2 Input::pointerPosition() {
    return S().position;
}
glm::vec2 Input::pointerDelta() {
    return S().delta;
}

// Still finds a key that went down and up within this frame, when GetKey no longer does.
bool Input::GetKeyDown(std::string_view name) {
    for (const std::string& key : S().keysDown)
        if (SameName(key, name)) return true;
    return false;
}

bool Input::GetKey(std::string_view name) {
    for (const std::string& key : S().keysHeld)
        if (SameName(key, name)) return true;
    return false;
}

const std::vector<std::string>& Input::keysDown() {
    return S().keysDown;
}

// Keys and stick add up: 0.4 on the stick with the right key makes 1.4, clamped to 1, and both
// keys together cancel out.
float Input::steerAxis() {
    float axis = S().stick;
    if (GetKey(S().steerRight)) axis += 1.0f;
    if (GetKey(S().steerLeft)) axis -= 1.0f;
    return std::clamp(axis, -1.0f, 1.0f);
}

// An empty name restores the default. The hold is released before pressKey changes, because
// afterwards the old key's key-up would no longer match and the pointer would stay held.
void Input::SetPlayKeys(std::string_view steerLeft, std::string_view steerRight, std::string_view press) {
    State& s = S();
    if (!SameName(press, s.pressKey)) Release(Owner::Key);  // the old key's hold ends with its binding
    s.pressKey = press.empty() ? kDefaultPressKey : press;
    s.steerLeft = steerLeft.empty() ? kDefaultSteerLeft : steerLeft;
    s.steerRight = steerRight.empty() ? kDefaultSteerRight : steerRight;
}

const std::string& Input::pressKey() {
    return S().pressKey;
}

InputDevice Input::device() {
    return S().device;
}

void Input::SetDevice(InputDevice device) {
    S().device = device;
}

// Already false in the frame of the release, since Release clears the owner at once.
bool Input::pointerFromKey() {
    return S().owner == Owner::Key;
}

const std::string& Input::textInput() {
    return S().text;
}
bool Input::backspacePressed() {
    return S().backspace;
}
bool Input::returnPressed() {
    return S().enter;
}

// Clearing keeps the capacity of the lists and the text, so later frames can reuse it.
void Input::BeginFrame() {
    State& s = S();
    s.pressed = false;
    s.released = false;
    s.delta = glm::vec2(0.0f);
    s.keysDown.clear();
    s.text.clear();
    s.backspace = false;
    s.enter = false;
}

void Input::HandleEvent(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        // Touches also arrive as mouse events from SDL_TOUCH_MOUSEID: the finger events already count.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                SetDevice(InputDevice::Mouse);
                Press(Owner::Mouse, FromWindow(s.canvas, s.pixelsPerWindowUnit, e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Move(Owner::Mouse, FromWindow(s.canvas, s.pixelsPerWindowUnit, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                // Move comes first: after Release the mouse owns nothing, and the last stretch
                // would be missing from the delta.
                Move(Owner::Mouse, FromWindow(s.canvas, s.pixelsPerWindowUnit, e.button.x, e.button.y));
                Release(Owner::Mouse);
            }
            break;
        case SDL_FINGERDOWN:
            SetDevice(InputDevice::Touch);
            // Checked here as well as in Press, so that a second finger cannot overwrite the id of
            // the one that owns the pointer.
            if (s.owner == Owner::None) {
                s.finger = e.tfinger.fingerId;
                Press(Owner::Touch, FromNormalised(s.canvas, e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (s.owner == Owner::Touch && e.tfinger.fingerId == s.finger)
                Move(Owner::Touch, FromNormalised(s.canvas, e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (s.owner == Owner::Touch && e.tfinger.fingerId == s.finger) {
                Move(Owner::Touch, FromNormalised(s.canvas, e.tfinger.x, e.tfinger.y));
                Release(Owner::Touch);
            }
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding a key counts as one press.
            if (!e.key.repeat) InjectKey(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            InjectKeyUp(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            HandleGamepad(e);
            break;
        case SDL_TEXTINPUT:
            InjectText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            // The button-up may never come once the window has lost focus.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Release ignores anyone but the owner, so naming each in turn ends whichever hold
                // there is. A script's hold is left alone.
                Release(Owner::Mouse);
                Release(Owner::Touch);
                ReleaseEveryKey();
            }
            break;
        default:
            break;
    }
}

// The same ratio serves as pixels per point for the canvas floor. Zero or less counts as 1.
void Input::SetDrawableSize(int width, int height, float pixelsPerWindowUnit) {
    S().pixelsPerWindowUnit = pixelsPerWindowUnit > 0.0f ? pixelsPerWindowUnit : 1.0f;
    S().canvas = CanvasMetrics::ForDrawable(width, height, S().pixelsPerWindowUnit);
}

const CanvasMetrics& Input::canvas() {
    return S().canvas;
}

void Input::HandleGamepad(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
        // The raw value reaches -32768, which gives slightly less than -1, hence the clamp below.
        float x = static_cast<float>(e.caxis.value) / 32767.0f;
        // The rest is cut off, not rescaled: 8000 is 0.244 and becomes 0, while 16384 passes as
        // 0.5.
        InjectStick(std::abs(x) < kStickDeadZone ? 0.0f : std::clamp(x, -1.0f, 1.0f));
        // Only a real deflection switches the device, so a drifting stick does not take over from
        // touch or keys.
        if (std::abs(x) >= kStickDeadZone) SetDevice(InputDevice::Gamepad);
        return;
    }
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    // The pad's buttons arrive as keys (which would count as the keyboard): the pad is the device after them.
    auto send = [down](std::string_view key) {
        down ? InjectKey(key) : InjectKeyUp(key);
        if (down) SetDevice(InputDevice::Gamepad);
    };
    const State& s = S();
    switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            // One button both plays and confirms: the play key presses the pointer, and Return
            // sets the enter flag.
            send(s.pressKey);
            send("Return");
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            send("Escape");
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            send(s.steerLeft);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            send(s.steerRight);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            send("Up");
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            send("Down");
            break;
        default:
            break;
    }
}

// Ends holds whose key-up may never arrive. keysDown stays, so this frame's presses still count.
void Input::ReleaseEveryKey() {
    State& s = S();
    s.keysHeld.clear();
    s.stick = 0.0f;
    Release(Owner::Key);
}

// Puts everything back to its defaults, bindings and canvas included. The lists are moved out
// first because assigning a new State would drop their storage.
void Input::Reset() {
    State& s = S();
    std::vector<std::string> keys = std::move(s.keysDown);
    std::vector<std::string> held = std::move(s.keysHeld);
    std::string text = std::move(s.text);
    s = State{};
    // Keep the storage so later frames do not allocate.
    keys.clear();
    held.clear();
    text.clear();
    s.keysDown = std::move(keys);
    s.keysHeld = std::move(held);
    s.text = std::move(text);
}

// Counts as touch for the device, but has an owner of its own, so a real finger or mouse cannot
// end a script's hold.
void Input::InjectPress(glm::vec2 canvasPosition) {
    SetDevice(InputDevice::Touch);
    Press(Owner::Script, canvasPosition);
}
void Input::InjectMove(glm::vec2 canvasPosition) {
    Move(Owner::Script, canvasPosition);
}
void Input::InjectRelease() {
    Release(Owner::Script);
}

// The name goes into keysDown each time but into keysHeld only if absent, so a single key-up is
// enough to clear it.
void Input::InjectKey(std::string_view name) {
    State& s = S();
    if (name.empty()) return;
    // Only the keys that play make the keyboard the device: letters typed on a phone's keyboard do not.
    if (SameName(name, s.pressKey) || SameName(name, s.steerLeft) || SameName(name, s.steerRight))
        s.device = InputDevice::Keyboard;
    s.keysDown.emplace_back(name);
    if (!GetKey(name)) s.keysHeld.emplace_back(name);
    // Presses where the pointer already is, so a key press adds nothing to the delta.
    if (SameName(name, s.pressKey)) Press(Owner::Key, s.position);
    if (SameName(name, "Backspace")) s.backspace = true;
    if (SameName(name, "Return") || SameName(name, "Keypad Enter")) s.enter = true;
}

void Input::InjectKeyUp(std::string_view name) {
    State& s = S();
    std::erase_if(s.keysHeld, [name](const std::string& key) { return SameName(key, name); });
    if (SameName(name, s.pressKey)) Release(Owner::Key);
}

void Input::InjectStick(float x) {
    S().stick = x;
}

// Appends, so several text events in one frame join in the order they came.
void Input::InjectText(std::string_view utf8) {
    S().text.append(utf8);
}

// A press made while another source owns the pointer is dropped, not queued; that source has to
// press again later.
void Input::Press(Owner owner, glm::vec2 position) {
    State& s = S();
    if (s.owner != Owner::None) return;  // one primary pointer at a time
    s.owner = owner;
    s.position = position;
    s.pressed = true;
    s.held = true;
}

void Input::Move(Owner owner, glm::vec2 position) {
    State& s = S();
    if (s.owner == owner) {
        // Adds up over the frame: from x = 10 to 15 and then 12, the delta is 5 - 3 = 2.
        s.delta += position - s.position;
        s.position = position;
    } else if (s.owner == Owner::None && owner != Owner::Touch) {
        s.position = position;  // a hovering mouse (or script) moves the pointer without dragging
    }
}

// Does nothing unless `owner` holds the pointer, so a mouse button-up during a key's hold changes
// nothing. The position and delta stay readable in the frame of the release.
void Input::Release(Owner owner) {
    State& s = S();
    if (s.owner != owner) return;
    s.owner = Owner::None;
    s.released = true;
    s.held = false;
}

}  // namespace engine
