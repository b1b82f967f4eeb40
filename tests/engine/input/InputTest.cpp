// The primary pointer, keys and text as SDL events feed them (events built by hand: no window needed), and
// the canvas units pointer positions are measured in.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/input/CanvasMetrics.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Builds a mouse button event. The position is in window units with y counted down from the top,
// while Input reports canvas units with y counted up from the bottom. `which` is the mouse's id;
// passing SDL_TOUCH_MOUSEID makes the event an echo of a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Just the absolute position is filled in, not SDL's relative motion, so the drags the tests
// expect follow from the difference between positions.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives a finger's place as fractions of the window from 0 to 1, with y down from the top, so
// unlike the mouse it does not depend on the window's size. `id` tells one finger from another for
// as long as it is down.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Fills in the key code but no scan code, so these tests cover keys found by their code. `repeat`
// marks the key-downs that go on arriving while a key is held.
SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Resets the static Input around each test. The tests change the drawable size and the play keys,
// and others count on the defaults: the first mouse test on a canvas 1920 high, the device test on
// Space as the press key and Touch as the device.
struct InputFixture : ::testing::Test {
    InputFixture() { Input::Reset(); }
    ~InputFixture() override { Input::Reset(); }
    // One frame: clear, then these events.
    void Frame(std::initializer_list<SDL_Event> events) {
        // An empty list is a frame without input. The tests use it to see what outlasts its frame
        // (a hold, a held key) and what does not (a press, a release, a drag).
        Input::BeginFrame();
        for (const SDL_Event& e : events)
            Input::HandleEvent(e);
    }
    // `pressed` and `released` tell what happened during the frame, `held` how things stand after
    // its events. All of them can therefore disagree: a click within one frame is {true, false,
    // true}.
    struct Pointer {
        bool pressed, held, released;
    };
    static Pointer State() {
        return {Input::pointerPressed(), Input::pointerHeld(), Input::pointerReleased()};
    }
};

// A failure is reported at the lines in here and not at the caller's, so `when` has to say which
// step of the test went wrong.
void ExpectPointer(InputFixture::Pointer actual, InputFixture::Pointer expected, const char* when) {
    EXPECT_EQ(actual.pressed, expected.pressed) << when;
    EXPECT_EQ(actual.held, expected.held) << when;
    EXPECT_EQ(actual.released, expected.released) << when;
}

}  // namespace

TEST(CanvasMetrics, ScalesUniformlyToTheDrawable) {
    // The rows all fit scale = min(w / 1080, max(h / 1920, 0.3 × pixelsPerPoint)), and the canvas
    // is the drawable divided by that scale. For 1920 × 1080 at 3 pixels a point, the height gives
    // 0.5625, the floor raises it to 0.9, and the width would allow 1.78; so the scale is 0.9 and
    // the canvas 2133.33 × 1200.
    struct Case {
        int w, h;
        float scale, width, height;
        float pixelsPerPoint = 1.0f;
    } cases[] = {
        {1080, 1920, 1.0f, 1080.0f, 1920.0f},      // the reference portrait screen
        {540, 960, 0.5f, 1080.0f, 1920.0f},        // same shape, smaller
        {1080, 2400, 1.0f, 1080.0f, 2400.0f},      // taller phone: more canvas height
        {1920, 1080, 0.5625f, 3413.33f, 1920.0f},  // landscape desktop: height decides
        // A phone turned sideways (640 × 360 points at 3 pixels a point): at least 0.3 points a unit, so the
        // canvas is less tall rather than its buttons smaller.
        {1920, 1080, 0.9f, 2133.33f, 1200.0f, 3.0f},
        {640, 360, 0.3f, 2133.33f, 1200.0f},
        // A small phone upright (320 × 480 points): the width decides before the floor.
        {320, 480, 320.0f / 1080.0f, 1080.0f, 1620.0f},
        {0, 0, 1.0f / 1080.0f, 1080.0f, 1080.0f},  // a minimised window counts as 1 × 1 pixel
    };
    for (const Case& c : cases) {
        CanvasMetrics m = CanvasMetrics::ForDrawable(c.w, c.h, c.pixelsPerPoint);
        // The sizes get a wider tolerance than the scale because the table rounds them to two
        // decimals, as 3413.33 for 3413.333.
        EXPECT_NEAR(m.scale, c.scale, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(m.width, c.width, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(m.height, c.height, 0.01f) << c.w << "x" << c.h;
    }
    // The scale here is 0.5 and y turns over: pixel (270, 0) is at the top, so it becomes x = 270
    // / 0.5 = 540 and y = (960 - 0) / 0.5 = 1920. ToPixels must lead back to the same pixel.
    CanvasMetrics half = CanvasMetrics::ForDrawable(540, 960);
    EXPECT_EQ(half.ToCanvas(0, 960), glm::vec2(0, 0));  // bottom-left pixel edge
    EXPECT_EQ(half.ToCanvas(270, 0), glm::vec2(540, 1920));
    EXPECT_EQ(half.ToPixels({540, 1920}), glm::vec2(270, 0));
}

TEST_F(InputFixture, MousePressHoldDragRelease) {
    // At scale 1 on a canvas 1920 high, window y 1820 is canvas y 1920 - 1820 = 100.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 1820)});
    ExpectPointer(State(), {true, true, false}, "press");
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 100));

    // Motions within a frame add up: from (100, 1820) to (150, 1790) is 50 to the right and 30 up,
    // and up is positive on the canvas.
    Frame({MouseMotion(130, 1800), MouseMotion(150, 1790)});
    ExpectPointer(State(), {false, true, false}, "drag");
    EXPECT_EQ(Input::pointerDelta(), glm::vec2(50, 30));

    // Without motion the drag must drop back to zero while the hold stays, or a finger at rest
    // would go on dragging.
    Frame({});
    ExpectPointer(State(), {false, true, false}, "still");
    EXPECT_EQ(Input::pointerDelta(), glm::vec2(0, 0));

    Frame({MouseButton(SDL_MOUSEBUTTONUP, 150, 1790)});
    ExpectPointer(State(), {false, false, true}, "release");

    Frame({MouseMotion(500, 500)});  // hovering moves the pointer but is no drag
    ExpectPointer(State(), {false, false, false}, "hover");
    EXPECT_EQ(Input::pointerDelta(), glm::vec2(0, 0));
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(500, 1420));
}

TEST_F(InputFixture, PressAndReleaseInOneFrame) {
    // Both ends of the click must survive the frame although nothing is held when it is over. Code
    // that looked at `held` alone would miss such a click.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), MouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
    ExpectPointer(State(), {true, false, true}, "click within a frame");
    Frame({});
    ExpectPointer(State(), {false, false, false}, "next frame");
}

TEST_F(InputFixture, OnlyTheLeftButtonIsThePointer) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT)});
    ExpectPointer(State(), {false, false, false}, "right button");
}

TEST_F(InputFixture, TouchScalesToTheCanvasAndIgnoresItsMouseEcho) {
    // Half the reference size, so the scale is 0.5 and the canvas still 1080 × 1920. The finger at
    // (0.5, 0.25) is then x = 0.5 × 1080 = 540 and y = (1 - 0.25) × 1920 = 1440.
    Input::SetDrawableSize(540, 960);
    // SDL echoes every touch as mouse events from SDL_TOUCH_MOUSEID; only the finger counts.
    Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
           MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID)});
    ExpectPointer(State(), {true, true, false}, "finger down");
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(540, 1440));

    // The echo is sent to a quite different place on purpose: if it counted, the drag would not be
    // the finger's 0.1 × 1080 = 108. The checks allow a small error because 0.6f - 0.5f is not
    // exact.
    Frame({Finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f), MouseMotion(900, 900, SDL_TOUCH_MOUSEID)});
    EXPECT_NEAR(Input::pointerDelta().x, 108.0f, 1e-3f);
    EXPECT_NEAR(Input::pointerDelta().y, 0.0f, 1e-3f);

    // An echoed button-up must not end the hold while the finger itself is still down.
    Frame({MouseButton(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID)});
    ExpectPointer(State(), {false, true, false}, "echoed mouse up");
    Frame({Finger(SDL_FINGERUP, 7, 0.6f, 0.25f)});
    ExpectPointer(State(), {false, false, true}, "finger up");
}

TEST_F(InputFixture, TheFirstFingerOwnsThePointerUntilItLifts) {
    // Both fingers land in the same frame, so the order of the events decides that finger 1 owns
    // the pointer.
    Frame({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)});
    glm::vec2 first = Input::pointerPosition();
    Frame({Finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5)});
    EXPECT_EQ(Input::pointerPosition(), first);  // neither the second finger nor the mouse take over
    EXPECT_EQ(Input::pointerDelta(), glm::vec2(0, 0));
    // A finger that does not own the pointer must not release it by lifting.
    Frame({Finger(SDL_FINGERUP, 2, 0.5f, 0.5f)});
    ExpectPointer(State(), {false, true, false}, "second finger up");
    Frame({Finger(SDL_FINGERUP, 1, 0.1f, 0.1f)});
    ExpectPointer(State(), {false, false, true}, "first finger up");
    Frame({Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)});  // now a new finger may press
    ExpectPointer(State(), {true, true, false}, "new finger");
}

TEST_F(InputFixture, HighDensityWindowsScaleMouseCoordinates) {
    // Mouse position (540, 960) is pixel (1080, 1920) at two pixels a unit. With a scale of 2 that
    // is canvas x 1080 / 2 = 540 and y (3840 - 1920) / 2 = 960.
    Input::SetDrawableSize(2160, 3840, 2.0f);  // window units are half the pixels
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960)});
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(540, 960));
}

TEST_F(InputFixture, LosingFocusReleasesAHeldPointer) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No button-up follows in this test, so the loss of focus has to end the hold by itself, and
    // as a proper release that the game can see.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    Frame({focus});
    ExpectPointer(State(), {false, false, true}, "focus lost");
}

TEST_F(InputFixture, KeysAndTextLastOneFrame) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array; snprintf keeps within it and ends it with a zero.
    // The two bytes after the h are é in UTF-8 and must come out of textInput() unchanged.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "h\xC3\xA9");
    Frame({Key(SDLK_F1), Key(SDLK_BACKQUOTE), Key(SDLK_a), Key(SDLK_BACKSPACE), Key(SDLK_RETURN), text});
    EXPECT_TRUE(Input::GetKeyDown("F1"));
    EXPECT_TRUE(Input::GetKeyDown("`"));
    EXPECT_TRUE(Input::GetKeyDown("a"));  // names match regardless of case
    EXPECT_TRUE(Input::GetKeyDown("Return"));
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::backspacePressed());
    EXPECT_TRUE(Input::returnPressed());
    EXPECT_EQ(Input::textInput(), "h\xC3\xA9");

    Frame({Key(SDLK_ESCAPE, true)});  // a held key repeating is no new press
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    // No key-up was sent for F1, so it is still held; GetKeyDown tells of the press alone and is
    // over after one frame.
    EXPECT_FALSE(Input::GetKeyDown("F1"));
    EXPECT_FALSE(Input::backspacePressed());
    EXPECT_TRUE(Input::textInput().empty());
}

namespace {
SDL_Event KeyUp(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = sym;
    return e;
}
// SDL has separate event types for a button going down and coming up, so `down` picks the type.
SDL_Event PadButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}
// Moves the left stick sideways. The value runs from -32768 at the far left to 32767 at the far
// right.
SDL_Event PadStick(Sint16 x) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = x;
    return e;
}
}  // namespace

TEST_F(InputFixture, SpaceAndThePadsAHoldThePointerWhereItStands) {
    // Each row is a control that acts as the pointer's button, with the events that push it and
    // let it go. Both must behave alike.
    struct Case {
        const char* name;
        SDL_Event down, up;
    };
    const Case cases[] = {
        {"Space", Key(SDLK_SPACE), KeyUp(SDLK_SPACE)},
        {"a pad's A", PadButton(SDL_CONTROLLER_BUTTON_A, true), PadButton(SDL_CONTROLLER_BUTTON_A, false)},
    };
    for (const Case& c : cases) {
        // The fixture resets once per test and not per row, so each row clears what the one before
        // it left.
        Input::Reset();
        // A key has no place of its own, so the mouse first puts the pointer somewhere; the press
        // must then happen there.
        Frame({MouseMotion(100, 200)});
        const glm::vec2 at = Input::pointerPosition();
        Frame({c.down});
        ExpectPointer(State(), {true, true, false}, c.name);
        EXPECT_TRUE(Input::pointerFromKey()) << c.name;
        // The mouse moves while the key holds the pointer. Neither position nor drag may follow,
        // or a nudge of the mouse during a press by key would count as a drag.
        Frame({MouseMotion(300, 400)});
        ExpectPointer(State(), {false, true, false}, c.name);
        EXPECT_EQ(Input::pointerDelta(), glm::vec2(0)) << c.name << ": a key does not drag";
        EXPECT_EQ(Input::pointerPosition(), at) << c.name;
        Frame({c.up});
        ExpectPointer(State(), {false, false, true}, c.name);
        EXPECT_FALSE(Input::pointerFromKey()) << c.name;
    }
    // A held key is let go with the window's focus, like a held button.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Space holds the pointer and Left the steering; losing focus must let go of both, since no
    // key-up follows here.
    Frame({Key(SDLK_SPACE), Key(SDLK_LEFT)});
    Frame({focus});
    ExpectPointer(State(), {false, false, true}, "focus lost");
    EXPECT_EQ(Input::steerAxis(), 0.0f);
}

TEST_F(InputFixture, TheSteeringAxisFromKeysDPadAndStick) {
    // A list of events and the axis they must leave behind, from -1 for left to 1 for right.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        float axis;
    };
    // Half the stick is 16384 of 32767, about 0.5. At -5000, about -0.15, the stick counts as at
    // rest, and since half still reads 0.5, values beyond that dead zone are not stretched. Full
    // stick and Right together make 2, which is cut to 1.
    const Case cases[] = {
        {"Left held", {Key(SDLK_LEFT)}, -1.0f},
        {"Right held", {Key(SDLK_RIGHT)}, 1.0f},
        {"both cancel", {Key(SDLK_LEFT), Key(SDLK_RIGHT)}, 0.0f},
        {"Right let go", {Key(SDLK_RIGHT), KeyUp(SDLK_RIGHT)}, 0.0f},
        {"the D-pad", {PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)}, -1.0f},
        {"half the stick", {PadStick(16384)}, 0.5f},
        {"a drifting stick", {PadStick(-5000)}, 0.0f},
        {"stick and key add up, at most 1", {PadStick(32767), Key(SDLK_RIGHT)}, 1.0f},
    };
    for (const Case& c : cases) {
        Input::Reset();
        // Frame takes an initializer list, which cannot be made from the row's vector, so its two
        // steps are written out here.
        Input::BeginFrame();
        for (const SDL_Event& e : c.events)
            Input::HandleEvent(e);
        Frame({});  // held keys last beyond their frame
        EXPECT_NEAR(Input::steerAxis(), c.axis, 1e-3) << c.name;
    }
}

TEST_F(InputFixture, ThePadsOtherButtonsAreKeys) {
    // A pad button also goes down as a key, under the name of the key it stands in for: B as
    // Escape, A as Return and the D-pad's up as Up. Code that asks for keys thus serves the pad as
    // well.
    Frame({PadButton(SDL_CONTROLLER_BUTTON_B, true), PadButton(SDL_CONTROLLER_BUTTON_A, true),
           PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true)});
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKeyDown("Return")) << "A answers popups too";
    EXPECT_TRUE(Input::GetKeyDown("Up"));
    EXPECT_TRUE(Input::GetKey("Up"));
    Frame({PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false)});
    EXPECT_FALSE(Input::GetKey("Up"));
}

TEST_F(InputFixture, ThePlayKeysFollowThePlayersBindings) {
    // The third key presses and the second steers right, as the checks below show. The new
    // bindings replace the default keys rather than adding to them.
    Input::SetPlayKeys("A", "D", "W");
    Frame({Key(SDLK_SPACE)});
    EXPECT_FALSE(Input::pointerPressed()) << "Space no longer leaps";
    Frame({Key(SDLK_w)});
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerFromKey());
    // An injected key-up takes effect at once, so the release can be seen without starting another
    // frame.
    Input::InjectKeyUp("W");
    EXPECT_TRUE(Input::pointerReleased());
    Frame({Key(SDLK_d)});
    EXPECT_EQ(Input::steerAxis(), 1.0f);
    // D must be let go first: still held, it would keep the axis at 1 and the check on Left would
    // say nothing.
    Input::InjectKeyUp("D");
    Frame({Key(SDLK_LEFT)});
    EXPECT_EQ(Input::steerAxis(), 0.0f) << "the old steering key does nothing";
}

TEST_F(InputFixture, TheDeviceIsTheOneThePlayerLastPlayedWith) {
    // Touch is the device before any event has come.
    EXPECT_EQ(Input::device(), InputDevice::Touch);
    Frame({Key(SDLK_SPACE)});
    EXPECT_EQ(Input::device(), InputDevice::Keyboard);
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    EXPECT_EQ(Input::device(), InputDevice::Mouse);
    Frame({Key(SDLK_RIGHT)});
    EXPECT_EQ(Input::device(), InputDevice::Keyboard);
    Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    EXPECT_EQ(Input::device(), InputDevice::Touch);
    // K is bound to nothing in play, so the device stays the one of the last real touch. Lifting
    // the finger does not change it either.
    Frame({Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), Key(SDLK_k)});
    EXPECT_EQ(Input::device(), InputDevice::Touch) << "a letter typed into a name plays nothing";
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Frame({pad});
    EXPECT_EQ(Input::device(), InputDevice::Gamepad);
    // pressKey() gives a name that GetKeyDown understands, and with the pad in use it must be a
    // key that the pad's A sets.
    EXPECT_TRUE(Input::GetKeyDown(Input::pressKey())) << "the pad's A is the press key";
}
