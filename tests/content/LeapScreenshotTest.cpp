// A leap on every level, drawn off-screen every quarter second through the real boot scene and race, and read
// as a newcomer would: the player's own target ring is lit on the animal a press would land on, which glows
// unmistakably, and dimmed on the spot the press tests (under the rider, not trailing it) while there is
// none, the landing stretch and the rider stay below the interface's top band, and no name tag covers that
// band or leaves the screen. Each frame is saved beside the test binary (leap_<level>_<ms>.png) for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "animals/MountAnimalController.h"
#include "content/Scenes.h"
#include "engine/app/App.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "hud/NameHubPanel.h"
#include "riders/MountDetector.h"
#include "riders/PlayerMovement.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/OffscreenGlWindow.h"

using namespace Dustvane::Script;

namespace {

struct Pixel {
    int r, g, b;
};

// The player's target ring: deep gold, (1, 0.6, 0.04) lit.
bool IsTargetGold(Pixel p) {
    return p.r > 200 && p.g > 100 && p.g < 225 && p.b < 80;
}

// The highlight on a selected bird: its cream turned to a glowing yellow; no ground or bird is as blue-less.
bool IsHighlight(Pixel p) {
    return p.r > 200 && p.b < p.r * 0.3f;
}

class Shot {
  public:
    Shot(engine::Image image, const engine::Camera& camera) : image_(std::move(image)), camera_(camera) {}

    // The pixel where the camera sees `world`, or none when it is off screen or behind the camera.
    bool Project(const glm::vec3& world, int& x, int& y) const {
        float aspect = static_cast<float>(image_.width) / static_cast<float>(image_.height);
        glm::vec3 vp = camera_.WorldToViewportPoint(world, aspect);
        x = static_cast<int>(vp.x * static_cast<float>(image_.width));
        y = static_cast<int>((1.0f - vp.y) * static_cast<float>(image_.height));  // images run top down
        return vp.z > 0 && x >= 0 && y >= 0 && x < image_.width && y < image_.height;
    }
    Pixel At(int x, int y) const {
        auto p = image_.At(x, y);
        return {p.r, p.g, p.b};
    }
    // How many samples on a ring of `radius` around `centre` (on the ground) are target gold.
    int GoldOnRing(glm::vec3 centre, float radius) const {
        int hits = 0;
        for (int i = 0; i < 24; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / 24.0f;
            int x, y;
            if (Project(centre + glm::vec3(std::cos(a), 0, std::sin(a)) * radius, x, y) &&
                IsTargetGold(At(x, y)))
                ++hits;
        }
        return hits;
    }
    // The ground point around which the gold ring is seen best: a search over ±6 units around `guess`.
    glm::vec3 RingCentre(glm::vec3 guess, float radius, int& bestHits) const {
        glm::vec3 best = guess;
        bestHits = -1;
        for (float dz = -6; dz <= 6; dz += 0.25f)
            for (float dx = -6; dx <= 6; dx += 0.25f) {
                glm::vec3 c = guess + glm::vec3(dx, 0, dz);
                int hits = GoldOnRing(c, radius);
                if (hits > bestHits) bestHits = hits, best = c;
            }
        return best;
    }
    // Highlight pixels in a square of `half` pixels around where the camera sees `world`.
    int HighlightAround(const glm::vec3& world, int half) const {
        int cx, cy, n = 0;
        if (!Project(world, cx, cy)) return 0;
        for (int y = std::max(0, cy - half); y <= std::min(image_.height - 1, cy + half); ++y)
            for (int x = std::max(0, cx - half); x <= std::min(image_.width - 1, cx + half); ++x)
                if (IsHighlight(At(x, y))) ++n;
        return n;
    }

  private:
    engine::Image image_;
    const engine::Camera& camera_;
};

// A level and a race on it whose player's bird, which nobody steers here, meets a free bird ahead in the
// leap's path before any obstacle: on Canyon's narrow track most races' birds meet a rock first.
struct LeapCase {
    int level;
    uint64_t seed;
};
void PrintTo(const LeapCase& c, std::ostream* os) {
    *os << "level " << c.level << ", seed " << c.seed;
}

struct LeapSeries : ::testing::TestWithParam<LeapCase>, test_support::HeadlessGame {
    LeapSeries() : HeadlessGame("leap_series") {
        // "unused.png": draws off-screen.
        Launch({.seed = GetParam().seed, .prefs = R"({"tutorial": 1})", .screenshot = "unused.png"});
        RegisterContent({.forcedLevel = GetParam().level});
        LoadBootScene();
    }

    // The lowest edge of the race screen's top interface, in canvas units from the bottom.
    float HudBottom() const {
        float bottom = 1e9f;
        for (const char* path : {"Canvas/Panels/Game/Progress", "Canvas/Panels/Game/Place",
                                 "Canvas/Panels/Game/Restart", "Canvas/Panels/Game/Sound"}) {
            engine::GameObject* go = app->world().Find(path);
            auto* rect = go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
            EXPECT_NE(rect, nullptr) << path;
            if (rect) bottom = std::min(bottom, rect->canvasRect().yMin());
        }
        return bottom;
    }
};

TEST_P(LeapSeries, TheTargetTheLandingAndTheTagsReadThroughALeap) {
    [[maybe_unused]] test_support::DriverAllocationsIgnored ignoreDriver;
    if (!app->renderer()) GTEST_SKIP() << "no off-screen GL context on this machine";
    const int level = GetParam().level;

    // Until the player's bird runs with a free bird ahead in the leap's path that no bot is near, as a player
    // would wait for one.
    PlayerMovement* self = nullptr;
    glm::vec3 spawn(0.0f);
    auto nobodyNear = [&self](glm::vec3 at) {
        for (const auto& rider : LevelManager::Instance->playerMovements)
            if (rider && rider.Get() != self && glm::distance(rider->transform()->position(), at) < 15)
                return false;
        return true;
    };
    // The leap must come down on the track, well clear of the side rails, as a player aims it.
    const float railClear = 7.0f;
    auto birdInPath = [&] {
        glm::vec3 at = self->transform()->position(), ahead = self->mountAnimal->transform()->forward();
        const float reach = GameManager::Instance->settings->jumpDistance * PlayerMovement::kLeapReach;
        if (std::abs(at.x) > railClear || std::abs(at.x + ahead.x * reach) > railClear) return false;
        for (MountAnimalController* a : engine::World::Current().FindObjectsOfType<MountAnimalController>()) {
            glm::vec3 d = a->transform()->position() - at;
            float along = glm::dot(d, ahead);
            // Near enough for the target ring to overtake it within the leap, the bird running on meanwhile.
            if (!a->isFull && along > 6 && along < 18 && std::abs(d.x - ahead.x * along) < 1.5f &&
                nobodyNear(a->transform()->position()))
                return true;
        }
        return false;
    };
    for (int i = 0; i < 60 * 20; ++i) {
        app->Frame();
        LevelManager* levels = LevelManager::Instance;
        if (!levels || !levels->isGameStart || !levels->selfPlayer) continue;
        if (!self) self = levels->selfPlayer.Get(), spawn = self->transform()->position();
        if (!self->mountAnimal) break;
        if (glm::distance(self->transform()->position(), spawn) > 5.0f && birdInPath()) break;
    }
    ASSERT_NE(self, nullptr) << "the race never started";
    ASSERT_TRUE(self->mountAnimal) << "the player's bird never ran";
    ASSERT_TRUE(birdInPath()) << "no free bird ever ran ahead of the player";
    MountDetector* detector = self->mountDetector.Get();
    ASSERT_NE(detector, nullptr);

    const GameSettings& settings = *GameManager::Instance->settings;
    glm::vec3 forward = self->mountAnimal->transform()->forward();
    forward.y = 0;
    glm::vec3 start = self->transform()->position();
    glm::vec3 landing = start + glm::normalize(forward) * settings.jumpDistance * 1.5f;
    landing.y = 0;
    self->ThrowCharacter(0);

    const float hudBottom = HudBottom();
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // A shot every quarter second through the leap, and one as soon as a bird has been selected for a few
    // frames.
    const int leapFrames = static_cast<int>(settings.playerJumpDuration * 60.0f) - 6;
    int selectedShots = 0, selectedFrames = 0;
    for (int frame = 1; frame <= leapFrames; ++frame) {
        app->Frame();
        ASSERT_TRUE(self->isFly) << "the leap ended early";
        MountAnimalController* selected = detector->GetMount();
        selectedFrames = selected && !selected->isFull ? selectedFrames + 1 : 0;
        const bool firstLookAtSelection = selectedFrames == 3 && selectedShots == 0;
        if (frame % 15 != 0 && !firstLookAtSelection) continue;
        engine::Image image;
        ASSERT_TRUE(app->renderer()->ReadPixels(image));
        const std::string name = "leap_" + std::to_string(level) + "_" + std::to_string(frame * 1000 / 60) +
                                 (selectedFrames ? "_target" : "") + ".png";
        app->renderer()->SaveScreenshot(name);
        Shot seen(image, *camera);
        glm::vec2 canvas = engine::ui::Canvas::SizeFor(image.width, image.height);
        SCOPED_TRACE(name);

        // The volume tests under the rider's detector point. The lit ring is drawn on the animal a press
        // lands on; with none, the ring waiting on the tested spot is dimmed, not lit.
        glm::vec3 tested = detector->transform()->position();
        glm::vec3 underRider = self->mountDetectorPoint->transform()->position();
        tested.y = underRider.y = 0.06f;
        EXPECT_LT(glm::distance(tested, underRider), 1.0f) << "the detector trails the rider";
        // (A ring that has gone under the bottom band, where the first race's tips and the name tags of the
        // riders behind sit, is not looked for.)
        int ringX = 0, ringY = 0;
        MountAnimalController* target = detector->LandingTarget();
        glm::vec3 on = target ? target->transform()->position() : glm::vec3(0.0f);
        on.y = 0.06f;
        if (target && seen.Project(on, ringX, ringY) && ringY < image.height * 4 / 5) {
            int hits = 0;
            glm::vec3 ring = seen.RingCentre(on, 1.45f, hits);
            EXPECT_GE(hits, 10) << "the player's target ring is not seen";
            EXPECT_LT(glm::distance(ring, on), 1.0f) << "the ring is off the animal a press lands on";
        } else if (!target) {
            EXPECT_LT(seen.GoldOnRing(tested, 1.45f), 4) << "the ring is lit with nothing to land on";
        }

        // The landing stretch and the rider: on screen, below the interface.
        for (glm::vec3 point : {landing, self->transform()->position()}) {
            int x, y;
            EXPECT_TRUE(seen.Project(point, x, y)) << "off screen: " << point.z;
            EXPECT_GT(static_cast<float>(y) / static_cast<float>(image.height) * canvas.y,
                      canvas.y - hudBottom)
                << "under the interface: z " << point.z;
        }

        // The selected bird glows; the player's one glow on screen is it.
        if (MountAnimalController* target = detector->GetMount(); target && !target->isFull) {
            ++selectedShots;
            glm::vec3 body = target->transform()->position() + glm::vec3(0, 0.9f, 0);
            EXPECT_GT(seen.HighlightAround(body, 8), 40) << "the selected bird does not glow";
        }

        // Name tags: visible ones keep out of the top band and inside the screen.
        for (NameHubPanel* hub : app->world().FindObjectsOfType<NameHubPanel>()) {
            if (!hub->tag || !hub->tag->gameObject()->activeInHierarchy()) continue;
            if (hub->group && hub->group->alpha() <= 0.0f) continue;
            engine::ui::Rect r = hub->tag->canvasRect();
            EXPECT_LE(r.yMax(), hudBottom) << hub->nameText->text() << " covers the interface";
            EXPECT_GE(r.xMin(), 0.0f) << hub->nameText->text() << " is cut at the left";
            EXPECT_LE(r.xMax(), canvas.x) << hub->nameText->text() << " is cut at the right";
        }
    }
    EXPECT_GT(selectedShots, 0) << "the leap never passed over a free bird";
}

INSTANTIATE_TEST_SUITE_P(Levels, LeapSeries,
                         ::testing::Values(LeapCase{1, 7}, LeapCase{2, 4}, LeapCase{3, 7}),
                         [](const ::testing::TestParamInfo<LeapCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
