// The steering keys are a drag: holding Right (or Left) turns the ridden animal frame by frame exactly as a
// finger dragging sideways at the keys' speed does, through the same damped steering, and the heading eases
// back the same way once the key is let go while the rider holds on.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "riders/SteerInput.h"
#include "tests/riders/RaceSceneFixture.h"

using namespace Dustvane::Script;

namespace {

constexpr int kSteerFrames = 20;
constexpr float kStart = 1.0f;  // the race runs from the first frame; the rider holds on from here

// One race scene played from a script; the ridden animal's heading is read every frame.
class SteeredRace : public RaceSceneFixture {
  public:
    explicit SteeredRace(const std::string& script) : RaceSceneFixture(script) {
        settings->multiplier = 0.09f;  // the shipped degrees per canvas unit, well inside the ±45° limit
        Ground();
        self = Rider(false, {0, 0, 0});
    }
    void TestBody() override {}

    std::vector<float> Headings(float seconds) {
        Frames(1);
        StartRace();
        self->StartLevel(level->transform());
        std::vector<float> headings;
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            Frames(1);
            MountAnimalController* animal = self->mountAnimal.Get();
            headings.push_back(animal ? engine::math::DeltaAngle(0, animal->transform()->eulerAngles().y)
                                      : NAN);
        }
        return headings;
    }

    PlayerMovement* self = nullptr;
};

std::string At(int frame) {
    std::ostringstream time;
    time.precision(6);
    time << std::fixed << kStart + static_cast<float>(frame) / 60.0f;
    return time.str();
}

// A finger goes down, then drags sideways at the keys' speed for kSteerFrames frames and rests, held.
std::string DragScript(float direction) {
    std::string script = At(0) + " press 540 600\n";
    float x = 540;
    for (int i = 1; i <= kSteerFrames; ++i) {
        x += direction * kKeyDragSpeed / 60.0f;
        script += At(i) + " move " + std::to_string(x) + " 600\n";
    }
    return script;
}

// Space goes down (the same hold), then the steering key is held for as many frames and let go.
std::string KeyScript(const char* key) {
    return At(0) + " keydown Space\n" + At(1) + " keydown " + key + "\n" + At(kSteerFrames + 1) + " keyup " +
           key + "\n";
}

}  // namespace

TEST(KeySteering, TurnsTheAnimalFrameByFrameAsTheDragOfTheSameSpeed) {
    struct Case {
        const char* key;
        float direction;
    };
    for (const Case& c : {Case{"Right", 1.0f}, Case{"Left", -1.0f}}) {
        std::vector<float> dragged = SteeredRace(DragScript(c.direction)).Headings(2.5f);
        std::vector<float> keyed = SteeredRace(KeyScript(c.key)).Headings(2.5f);
        ASSERT_EQ(dragged.size(), keyed.size());
        float most = 0;
        for (size_t i = 0; i < dragged.size(); ++i) {
            ASSERT_FALSE(std::isnan(keyed[i])) << c.key << ": the rider left its animal at frame " << i;
            EXPECT_NEAR(keyed[i], dragged[i], 0.01f) << c.key << " frame " << i;
            if (std::abs(keyed[i]) > std::abs(most)) most = keyed[i];
        }
        EXPECT_GT(most * c.direction, 10.0f) << c.key << ": the animal turned that way";
        EXPECT_LT(std::abs(keyed.back()), std::abs(most))
            << c.key << ": and eased back once the key was let go";
    }
}
