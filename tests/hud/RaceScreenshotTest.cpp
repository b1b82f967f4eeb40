// The start and the finish of a real race on the Meadow, drawn off-screen and looked at as a player would:
// a frame every quarter second is saved beside the test binary (race_start_<n>.png, race_finish_<n>.png),
// and the pixels are checked where a check can be written: the countdown's big digits over the middle of
// the screen while it counts and gone once the race runs, and the finish banner dropping in when the self
// player crosses the line first. The riders' name tags, side by side at the start, never sit on one another
// nor on the pause button.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "animals/MountAnimalController.h"
#include "content/Scenes.h"
#include "engine/app/App.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "hud/NameHubPanel.h"
#include "riders/PlayerMovement.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/OffscreenGlWindow.h"

using namespace Dustvane::Script;

namespace {

// The canvas is 1080 × 1920 reference units; the 540 × 960 frame draws it at half size.
struct Region {
    int x0, y0, x1, y1;  // pixels, top down
};
// Where the countdown's digits stand: 700 × 420 units, centred 220 units above the middle of the screen.
constexpr Region kCountdown{270 - 175, 480 - 110 - 105, 270 + 175, 480 - 110 + 105};
// Where the finish banner comes to rest: 960 × 260 units, centred 260 units above the middle.
constexpr Region kBanner{270 - 240, 480 - 130 - 65, 270 + 240, 480 - 130 + 65};

// The digits' dark outline (kInk, 0.11 0.13 0.22).
bool IsInk(glm::u8vec4 p) {
    return p.r < 50 && p.g < 55 && p.b > 35 && p.b < 80 && p.b > p.r + 10;
}
// The banner's orange (kAccent, 1.0 0.62 0.1).
bool IsAccent(glm::u8vec4 p) {
    return p.r > 225 && p.g > 130 && p.g < 185 && p.b < 70;
}

// The leak checker ignores the GL driver from before the App is made until after it has gone: the bases are
// made in this order and go in the other.
class RaceScreenshots : public ::testing::Test,
                        protected test_support::DriverAllocationsIgnored,
                        protected test_support::HeadlessGame {
  protected:
    RaceScreenshots() : HeadlessGame("race_shots") {
        // "last.png": an off-screen window to draw into.
        Launch({.seed = 5, .prefs = R"({"tutorial": 1})", .screenshot = "last.png"});
        RegisterContent();
        LoadBootScene();
        LevelManager::Instance->forcedLevel = 1;  // the Meadow: green ground under the orange banner
    }

    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            app->Frame();
    }
    template <typename Done>
    void Until(Done done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i)
            app->Frame();
    }

    engine::Image Shot(const std::string& name) {
        engine::Image image;
        EXPECT_TRUE(app->renderer()->ReadPixels(image));
        stbi_write_png(("race_" + name + ".png").c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4);
        return image;
    }

    // The name tags shown now (visible, not faded out) keep off each other and off the pause button.
    void ExpectTagsClear(const std::string& shot) {
        engine::GameObject* pause = app->world().Find("Canvas/Panels/Game/Pause");
        ASSERT_NE(pause, nullptr);
        const engine::ui::Rect button = pause->GetComponent<engine::ui::RectTransform>()->canvasRect();
        std::vector<std::pair<std::string, engine::ui::Rect>> shown;
        for (NameHubPanel* hub : app->world().FindObjectsOfType<NameHubPanel>()) {
            if (!hub->tag || !hub->tag->gameObject()->activeInHierarchy()) continue;
            if (hub->group && hub->group->alpha() <= 0.0f) continue;
            shown.emplace_back(hub->nameText->text(), hub->tag->canvasRect());
        }
        auto overlap = [](const engine::ui::Rect& a, const engine::ui::Rect& b) {
            return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
        };
        for (size_t a = 0; a < shown.size(); ++a) {
            EXPECT_FALSE(overlap(shown[a].second, button))
                << shot << ": " << shown[a].first << " on the pause button";
            for (size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(overlap(shown[a].second, shown[b].second))
                    << shot << ": " << shown[a].first << " on " << shown[b].first;
        }
    }

    template <typename Test>
    static int Count(const engine::Image& image, Region r, Test test) {
        int n = 0;
        for (int y = r.y0; y < r.y1 && y < image.height; ++y)
            for (int x = r.x0; x < r.x1 && x < image.width; ++x)
                if (test(image.At(x, y))) ++n;
        return n;
    }
};

}  // namespace

TEST_F(RaceScreenshots, TheCountdownShowsItsDigitsThenClearsAndTheBannerMarksAWin) {
    if (!app->renderer()) GTEST_SKIP() << "no off-screen GL context on this machine";
    LevelManager* levels = LevelManager::Instance;

    // The start: a frame every quarter second from the first number to a second into the race.
    Until([&] { return levels->countdown == LevelManager::kCountdownFrom; }, 3);
    ASSERT_EQ(levels->countdown, LevelManager::kCountdownFrom);
    int ink[4] = {};  // digit outline pixels while "3", "2", "1" and "GO!" show
    int frame = 0;
    while (!levels->isGameStart || levels->countdown == 0) {
        Seconds(0.25f);
        engine::Image image = Shot("start_" + std::to_string(frame));
        ExpectTagsClear("start_" + std::to_string(frame++));
        if (levels->countdown >= 0)
            ink[levels->countdown] = std::max(ink[levels->countdown], Count(image, kCountdown, IsInk));
        ASSERT_LT(frame, 40) << "the race never started";
    }
    Seconds(0.25f);
    const int inkAfter = Count(Shot("start_" + std::to_string(frame)), kCountdown, IsInk);
    for (int shown = 0; shown <= LevelManager::kCountdownFrom; ++shown)
        EXPECT_GT(ink[shown], inkAfter + 400) << "no big digits while the countdown shows " << shown;

    // The finish: the self player's bird carried to just short of the line, ahead of every bot.
    PlayerMovement* self = levels->selfPlayer.Get();
    ASSERT_TRUE(self && self->mountAnimal);
    const float finishZ = levels->activeLevel->finishPosition->position().z;
    glm::vec3 at = self->mountAnimal->transform()->position();
    self->mountAnimal->transform()->SetPosition({at.x, at.y, finishZ - 12});
    Seconds(0.1f);
    const int accentBefore = Count(Shot("finish_0"), kBanner, IsAccent);
    int accentAfter = 0;
    for (frame = 1; frame <= 8; ++frame) {
        Seconds(0.25f);
        engine::Image image = Shot("finish_" + std::to_string(frame));
        ExpectTagsClear("finish_" + std::to_string(frame));
        if (self->Finished()) accentAfter = std::max(accentAfter, Count(image, kBanner, IsAccent));
    }
    ASSERT_TRUE(self->Finished());
    EXPECT_EQ(self->place, 1);
    EXPECT_GT(accentAfter, accentBefore + 20000) << "no banner over the middle after the win";

    // The bird slows to a stop on the run-out: the rider stays on the ground, near the line.
    Seconds(3);
    EXPECT_GT(self->transform()->position().y, 0.5f);
    EXPECT_LT(self->transform()->position().z, finishZ + 30);
}
