// Draws the "Finish" panel into a hidden off-screen window (SDL_VIDEODRIVER=offscreen) at the phases of a
// climb from fifth to third and saves each frame beside the test binary (leaderboard_<phase>.png) for a
// look. Checks what a person would see: the player's blue row out of the list and larger while it flies, and
// centred in its new place at the end.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "tests/leaderboard/ResultsFixture.h"
#include "tests/support/OffscreenGlWindow.h"

using leaderboard_test::ResultsFixture;

namespace {

using test_support::DriverAllocationsIgnored;

constexpr int kWidth = 540, kHeight = 960;  // half the reference size: 0.5 pixels per canvas unit

struct Shot {
    std::vector<unsigned char> rgba = std::vector<unsigned char>(static_cast<size_t>(kWidth) * kHeight * 4);
    glm::ivec3 At(glm::vec2 canvas) const {
        int x = static_cast<int>(canvas.x * 0.5f), y = static_cast<int>(canvas.y * 0.5f);
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

Shot Capture(const std::string& phase) {
    Shot shot;
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.45f, 0.70f, 0.40f, 1.0f);  // the meadow under the panel
    glClear(GL_COLOR_BUFFER_BIT);
    engine::ui::UiSystem::Render(kWidth, kHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    stbi_flip_vertically_on_write(1);
    stbi_write_png(("leaderboard_" + phase + ".png").c_str(), kWidth, kHeight, 4, shot.rgba.data(),
                   kWidth * 4);
    return shot;
}

// The player's card colour, (0.30, 0.62, 1.00).
bool IsSelfBlue(glm::ivec3 c) {
    return std::abs(c.r - 77) < 12 && std::abs(c.g - 158) < 12 && c.b > 240;
}

}  // namespace

TEST_F(ResultsFixture, ScreenshotsOfAClimbShowTheRowLiftFlyAndSettle) {
    [[maybe_unused]] DriverAllocationsIgnored ignoreDriver;
    test_support::OffscreenGlWindow gl("results", kWidth, kHeight);
    if (!gl.context) GTEST_SKIP() << "no off-screen GL context: " << SDL_GetError();

    MakeBoard({{"Ada", 50}, {"Bea", 40}, {"Cal", 20}, {"Dov", 15}, {"Eli", 5}, {"Fay", 3}, {"Gus", 1}}, 10);
    finish->SetPanel(1);  // +15: from 10 cups, fifth, to 25, third
    Run(0.5f);
    Capture("0_result");
    Run(0.55f);  // the board shows, centred on the player's old place
    Capture("1_board");

    auto selfRect = [this] { return panel->selfItem()->GetComponent<engine::ui::RectTransform>(); };
    // A point on the player's card clear of its labels.
    auto onCard = [&] { return selfRect()->canvasPosition() + glm::vec2(180, 0); };
    Run(0.5f + 0.3f);  // lifted and flying
    Shot flying = Capture("2_flying");
    EXPECT_TRUE(IsSelfBlue(flying.At(onCard())));
    EXPECT_GT(panel->selfItem()->transform()->localScale().x, 1.1f);
    Run(0.45f);  // dropped into the opened gap
    Capture("3_landed");
    Run(0.7f);  // the list has scrolled
    Shot settled = Capture("4_settled");
    engine::ui::UiSystem::ReleaseGraphics();

    EXPECT_TRUE(IsSelfBlue(settled.At(onCard())));
    EXPECT_NEAR(selfRect()->canvasPosition().y, panel->centerPoint->canvasPosition().y, 1.0f);
    // The place label in the header: white letters.
    int ink = 0;
    for (float x = 240; x < 560; x += 2) {
        glm::ivec3 c = settled.At({x, 1920 - 300});
        if (c.r > 220 && c.g > 220 && c.b > 220) ++ink;
    }
    EXPECT_GT(ink, 10);
}
