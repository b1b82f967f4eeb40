// The race's touch-drag layer: while the race runs, the player's sideways drag turns the animal it rides, to
// the side of the drag; a drag before the start turns nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"
#include "tests/riders/RaceSceneFixture.h"

using namespace Dustvane::Script;

namespace {

struct DragCase {
    const char* name;
    const char* script;  // the pointer is held from the press on and never released
    float raceStartsAt;  // seconds
    int side;            // +1: the animal turns toward +x, -1: toward -x, 0: it keeps facing down the track
};

class Drag : public RaceSceneFixture, public ::testing::WithParamInterface<DragCase> {
  protected:
    Drag() : RaceSceneFixture(GetParam().script) {
        Ground();
        self = Rider(false, {0, 0, 0});
    }
    float Heading() const {
        return engine::math::DeltaAngle(0, self->mountAnimal->transform()->eulerAngles().y);
    }
    PlayerMovement* self = nullptr;
};

TEST_P(Drag, TurnsTheRiddenAnimalTowardTheDragWhileTheRaceRuns) {
    const DragCase& c = GetParam();
    Seconds(c.raceStartsAt);
    StartRace();
    // The drags end at 1.15 s; at 1.25 s the finger has rested for less than the 0.2 s after which the
    // heading eases back.
    Seconds(1.25f - c.raceStartsAt);
    ASSERT_TRUE(self->mountAnimal);
    if (c.side == 0)
        EXPECT_NEAR(Heading(), 0, 0.01f);
    else
        EXPECT_GT(Heading() * c.side, 10) << "heading " << Heading();
}

INSTANTIATE_TEST_SUITE_P(
    Drags, Drag,
    ::testing::Values(
        DragCase{"Right", "1.00 press 540 900\n1.05 move 600 900\n1.10 move 660 900\n1.15 move 720 900\n",
                 0.5f, 1},
        DragCase{"Left", "1.00 press 540 900\n1.05 move 480 900\n1.10 move 420 900\n1.15 move 360 900\n",
                 0.5f, -1},
        DragCase{"BeforeTheStart", "0.20 press 540 900\n0.25 move 600 900\n0.30 move 660 900\n", 1.2f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
