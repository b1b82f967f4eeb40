// The self player's pointer: nothing before the race, the arming press, release to leap, press to arm
// landing. Space held and let go is the same press and release.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "riders/PlayerController.h"
#include "tests/riders/RaceSceneFixture.h"

using namespace Dustvane::Script;

namespace {

// The race starts at 0.5 s. The press and release before it do nothing and do not arm; the press at 1.0 s
// arms, its release at 1.2 s leaps; a release while flying does nothing; the press at 1.6 s sets isFistDown.
// The same gestures come from the pointer or from the Space key.
const char* const kPointerGestures =
    "0.10 press 540 600\n0.20 release\n"
    "1.00 press 540 600\n1.20 release\n"
    "1.40 tap 540 600\n"
    "1.60 press 540 600\n";
const char* const kSpaceGestures =
    "0.10 keydown Space\n0.20 keyup Space\n"
    "1.00 keydown Space\n1.20 keyup Space\n"
    "1.40 key Space\n"
    "1.60 keydown Space\n";

class Pointer : public RaceSceneFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    Pointer() : RaceSceneFixture(GetParam()) {
        Ground();
        self = Rider(false, {0, 0, 0});
        controller = self->GetComponent<PlayerController>();
    }
    PlayerMovement* self = nullptr;
    PlayerController* controller = nullptr;
};

TEST_P(Pointer, TheFirstPressOfTheRaceArmsAndItsReleaseLeaps) {
    Seconds(0.5f);
    EXPECT_FALSE(controller->isFirst);  // the press before the race did not count
    EXPECT_TRUE(self->mountAnimal);
    StartRace();
    Seconds(0.55f);  // 1.05 s: pressed
    EXPECT_TRUE(controller->isFirst);
    EXPECT_TRUE(self->mountAnimal);
    Seconds(0.2f);  // 1.25 s: released
    EXPECT_TRUE(self->isFly);
    EXPECT_FALSE(self->isFistDown);
    Seconds(0.2f);  // 1.45 s: a tap in the air: its press sets isFistDown, its release does nothing
    EXPECT_TRUE(self->isFistDown);
    EXPECT_TRUE(self->isFly);
    Seconds(0.2f);
    EXPECT_TRUE(self->isFly);  // nothing to land on
}

INSTANTIATE_TEST_SUITE_P(PointerOrSpace, Pointer, ::testing::Values(kPointerGestures, kSpaceGestures),
                         [](const auto& info) {
                             return info.param == kPointerGestures ? "Pointer" : "Space";
                         });

// A rider whose race is over takes no more input: a release in the very frame it dies, or after it crossed
// the line, is no leap.
class ReleaseWhenOver : public RaceSceneFixture, public ::testing::WithParamInterface<bool> {
  protected:
    ReleaseWhenOver() : RaceSceneFixture("1.00 press 540 600\n1.20 release\n") {
        Ground();
        self = Rider(false, {0, 0, 0});
    }
    PlayerMovement* self = nullptr;
};

TEST_P(ReleaseWhenOver, IsNoLeap) {
    const bool dies = GetParam();
    StartRace();
    self->StartLevel(level->transform());
    Frames(71);  // pressed at 1.0 s; the release comes in the next frame
    ASSERT_TRUE(self->GetComponent<PlayerController>()->isFirst);
    if (dies)
        game->DieEffect(self);  // as a contact in this frame's physics step would, before the frame's input
    else
        self->SetFinished(true);
    const float z = self->transform()->position().z;
    Seconds(1.5f);
    EXPECT_FALSE(self->isFly);
    EXPECT_EQ(self->leaps, 0);
    EXPECT_LT(self->transform()->position().z, z + 25) << "thrown " << self->transform()->position().z - z;
}

INSTANTIATE_TEST_SUITE_P(DeadOrFinished, ReleaseWhenOver, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Dead" : "Finished"; });

// A button of the interface covering the screen: a tap on it (the sound switch, the restart button) is the
// interface's from the press on and never arms the race, even on the press frame. Space is no tap on what the
// mouse hovers over: it arms and leaps all the same.
class TapOnTheInterface : public RaceSceneFixture {
  protected:
    explicit TapOnTheInterface(const char* script = "1.00 press 540 600\n1.20 release\n")
        : RaceSceneFixture(script) {
        Ground();
        self = Rider(false, {0, 0, 0});
        auto& world = engine::World::Current();
        engine::GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* button = world.CreateGameObject("Button", canvas->transform());
        button->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({4000, 4000});
        button->AddComponent<engine::ui::Image>();
    }
    PlayerMovement* self = nullptr;
};

TEST_F(TapOnTheInterface, NeitherArmsNorLeaps) {
    StartRace();
    Seconds(1.05f);  // pressed
    EXPECT_FALSE(self->GetComponent<PlayerController>()->isFirst);
    Seconds(0.3f);  // released
    EXPECT_FALSE(self->GetComponent<PlayerController>()->isFirst);
    EXPECT_FALSE(self->isFly);
}

class SpaceOverTheInterface : public TapOnTheInterface {
  protected:
    SpaceOverTheInterface()
        : TapOnTheInterface("0.50 move 540 600\n1.00 keydown Space\n1.20 keyup Space\n") {}
};

TEST_F(SpaceOverTheInterface, ArmsAndLeaps) {
    StartRace();
    Seconds(1.05f);  // Space down, the mouse over the button
    EXPECT_TRUE(self->GetComponent<PlayerController>()->isFirst);
    Seconds(0.3f);  // Space up
    EXPECT_TRUE(self->isFly);
}

}  // namespace
