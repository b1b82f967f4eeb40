// The bots' rings on the ground, as a player with a colour vision deficiency sees them: every level's start
// is drawn off-screen twice, with the bots' rings and without them, and where the rings were drawn the two
// frames must stay far apart after simulating deuteranopia, protanopia and tritanopia (Machado, Oliveira and
// Fernandes 2009, full severity), measured as CIE 1976 colour difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/OffscreenGlWindow.h"

using namespace Dustvane::Script;

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;
struct Deficiency {
    const char* name;
    Matrix m;
};
const Deficiency kDeficiencies[] = {
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f},
       {-0.078411f, 0.930809f, 0.147602f},
       {0.004733f, 0.691367f, 0.303900f}}}},
};
// Clearly apart at a glance; the old red rings on the meadow under deuteranopia came to about a tenth of it.
constexpr float kLeastDifference = 30.0f;

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// A pixel as `d` sees it, in CIE L*a*b*.
std::array<float, 3> SeenLab(glm::u8vec4 p, const Deficiency& d) {
    const float rgb[3] = {Linear(p.r / 255.0f), Linear(p.g / 255.0f), Linear(p.b / 255.0f)};
    float s[3];
    for (int i = 0; i < 3; ++i)
        s[i] = std::clamp(d.m[i][0] * rgb[0] + d.m[i][1] * rgb[1] + d.m[i][2] * rgb[2], 0.0f, 1.0f);
    const float x = (0.4124f * s[0] + 0.3576f * s[1] + 0.1805f * s[2]) / 0.95047f;
    const float y = 0.2126f * s[0] + 0.7152f * s[1] + 0.0722f * s[2];
    const float z = (0.0193f * s[0] + 0.1192f * s[1] + 0.9505f * s[2]) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

float Difference(glm::u8vec4 a, glm::u8vec4 b, const Deficiency& d) {
    const auto la = SeenLab(a, d), lb = SeenLab(b, d);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

class RingColours : public ::testing::TestWithParam<int>,
                    protected test_support::DriverAllocationsIgnored,
                    protected test_support::HeadlessGame {
  protected:
    RingColours() : HeadlessGame("ring_colours") {}
};

TEST_P(RingColours, TheBotsRingsStayApartFromTheGroundForEveryColourVision) {
    Launch({.seed = 5, .prefs = R"({"tutorial": 1})", .screenshot = "last.png"});
    RegisterContent();
    LoadBootScene();
    if (!app->renderer()) GTEST_SKIP() << "no off-screen GL context on this machine";
    LevelManager::Instance->forcedLevel = GetParam();
    // The riders seated on their birds through the countdown: nothing moves yet.
    for (int i = 0; i < 180 && LevelManager::Instance->countdown != LevelManager::kCountdownFrom; ++i)
        app->Frame();
    // The interface off (the countdown's digits pop from frame to frame): only the scene is compared.
    for (engine::ui::Canvas* canvas : app->world().FindObjectsOfType<engine::ui::Canvas>())
        canvas->gameObject()->SetActive(false);
    app->Frame();
    engine::Image with, again, without;
    ASSERT_TRUE(app->renderer()->ReadPixels(with));
    app->Frame();
    ASSERT_TRUE(app->renderer()->ReadPixels(again));  // what changes on its own from one frame to the next
    int rings = 0;
    for (const auto& rider : LevelManager::Instance->playerMovements)
        if (rider && rider->isBot && rider->colorIndicator()) {
            rider->colorIndicator()->SetActive(false);
            ++rings;
        }
    ASSERT_EQ(rings, 3);
    app->Frame();
    ASSERT_TRUE(app->renderer()->ReadPixels(without));
    ASSERT_EQ(with.width, without.width);

    for (const Deficiency& d : kDeficiencies) {
        std::vector<float> differences;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                const glm::u8vec4 a = again.At(x, y), b = without.At(x, y), c = with.At(x, y);
                if (std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) > 6) continue;  // moving
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24)
                    continue;  // no ring here
                differences.push_back(Difference(a, b, d));
            }
        ASSERT_GT(differences.size(), 200u) << "the rings are drawn";
        std::nth_element(differences.begin(), differences.begin() + differences.size() / 2,
                         differences.end());
        const float median = differences[differences.size() / 2];
        EXPECT_GE(median, kLeastDifference) << "level " << GetParam() << ", " << d.name;
        std::printf("level %d %s: median difference %.1f over %zu pixels\n", GetParam(), d.name, median,
                    differences.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RingColours, ::testing::Values(1, 2, 3));

}  // namespace
