// Gamepads plugged in and out while the game runs, through SDL's virtual game controller (no device needed):
// a pad that arrives is opened at once and its A holds the press like Space; one that goes is closed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

struct VirtualPad : ::testing::Test {
    VirtualPad() {
        // The test has no window to be focused: let the pad's events through all the same.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        Input::Reset();
    }
    ~VirtualPad() override {
        Gamepads::Stop();
        Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // One frame of the App's event loop.
    static void Frame() {
        Input::BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            Gamepads::HandleEvent(e);
            Input::HandleEvent(e);
        }
    }
};

}  // namespace

TEST_F(VirtualPad, APadPluggedInIsOpenedItsAIsThePressAndUnpluggingClosesIt) {
    ASSERT_TRUE(Gamepads::Start());
    Frame();
    EXPECT_EQ(Gamepads::connected(), 0);

    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frame();
    ASSERT_EQ(Gamepads::connected(), 1) << "opened as it arrived";

    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Frame();
    EXPECT_TRUE(Input::pointerPressed()) << "A is the press";
    EXPECT_TRUE(Input::pointerFromKey());
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frame();
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(Input::steerAxis(), -1.0f) << "the left stick steers";
    SDL_JoystickClose(stick);

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Frame();
    EXPECT_EQ(Gamepads::connected(), 0) << "closed as it went";
}
