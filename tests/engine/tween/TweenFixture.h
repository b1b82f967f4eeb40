#pragma once
// A small world with one object to tween, and frames stepped the way the App steps them.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace engine::testing {

struct TweenFixture : ::testing::Test {
    TweenFixture() {
        Time::Reset();
        Tweens::Reset();
        world.CreateScene(0, "test");
        object = world.CreateGameObject("thing");
        transform = object->transform();
    }
    ~TweenFixture() override {
        Tweens::Reset();
        Time::Reset();
    }

    // One frame of `realDt` seconds: the clocks advance, then the tweens, then pending destroys.
    void Frame(float realDt) {
        Time::BeginFrame(realDt);
        Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
        world.FlushDestroys();
    }
    // Frames of 0.1 s (exact in the tween's double clock up to float rounding) until `seconds` have passed.
    void Run(float seconds, float step = 0.1f) {
        int frames = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < frames; ++i)
            Frame(step);
    }

    World world;
    GameObject* object = nullptr;
    Transform* transform = nullptr;
};

}  // namespace engine::testing
