#include "app/StateDump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "animals/ManualRotate.h"
#include "animals/MountAnimalController.h"
#include "bots/BotController.h"
#include "devtools/DevelopmentPanelSwitch.h"
#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/files/StorageNotices.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Pause.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "hud/LevelProgressBar.h"
#include "hud/StorageNotice.h"
#include "leaderboard/LeaderboardPanel.h"
#include "riders/MountDetector.h"
#include "riders/PlayerMovement.h"
#include "tutorial/TutorialController.h"
#include "ui/UGPanel.h"
#include "ui/UGPopup.h"

namespace app {

using nlohmann::ordered_json;

namespace {

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelManager;

ordered_json Vec3(const glm::vec3& v) {
    return ordered_json::array({v.x, v.y, v.z});
}

// A flying rider's "marker" (where its target marker stands) and "selected" (the animal a press would land
// on, or null); both null for a rider who is not in the air.
void AddLandingTarget(ordered_json& r, const Dustvane::Script::PlayerMovement& rider) {
    const Dustvane::Script::MountDetector* detector = rider.mountDetector.Get();
    const engine::GameObject* marker = detector ? detector->ShownMarker() : nullptr;
    const bool flying = rider.isFly && rider.Alive();
    r["marker"] = flying && marker ? Vec3(marker->transform()->position()) : ordered_json(nullptr);
    const auto* target = flying && detector ? detector->LandingTarget() : nullptr;
    r["selected"] = target ? Vec3(target->transform()->position()) : ordered_json(nullptr);
}

// The game flow's members: "game", "riders" (line-up order), "animals" (the level's field) and "profile".
void AddGameState(ordered_json& state) {
    GameManager* game = GameManager::Instance;
    LevelManager* levels = LevelManager::Instance;
    if (!game && !levels) return;
    ordered_json g;
    if (game) {
        g["isTutorialState"] = game->IsTutorialState();
        g["sceneBuildIndexId"] = game->sceneBuildIndexId;
        g["matchCount"] = game->matchCount;
    }
    if (levels) {
        g["isGameStart"] = levels->isGameStart;
        g["level"] = levels->activeLevel ? ordered_json(levels->activeLevelNumber) : ordered_json(nullptr);
    }
    state["game"] = g;
    ordered_json riders = ordered_json::array();
    size_t animals = 0;
    if (levels) {
        for (const auto& rider : levels->playerMovements) {
            if (!rider) continue;
            ordered_json r;
            r["name"] = rider->displayName;
            r["bot"] = rider->isBot;
            r["alive"] = rider->Alive();
            r["finished"] = rider->Finished();
            r["fly"] = rider->isFly;
            r["place"] = rider->place > 0 ? ordered_json(rider->place) : ordered_json(nullptr);
            r["position"] = Vec3(rider->transform()->position());
            AddLandingTarget(r, *rider);
            r["leaps"] = rider->leaps;
            r["landings"] = rider->landings;
            if (auto* brain = rider->GetComponent<Sources::Bot::BotController>())
                r["brain"] = {{"autopilot", !rider->isBot},
                              {"swerves", brain->swerves},
                              {"targetsFound", brain->targetsFound}};
            if (auto* level = levels->activeLevel.Get(); level && rider->Alive())
                r["progress"] = level->CalculateLevelProgress(rider.Get());
            // The steering the ridden animal copied at its last mount (the tuning panel's values reach the
            // next).
            auto* animal = rider->mountAnimal.Get();
            if (const ManualRotate* steering = animal ? animal->animalRotate.Get() : nullptr)
                r["steering"] = {{"multiplier", steering->Multiplier()},
                                 {"damping", steering->Damping()},
                                 {"scaleByTime", steering->ScaleByTime()}};
            riders.push_back(r);
        }
        if (auto* level = levels->activeLevel.Get())
            for (const auto& animal : level->mountAnimalList)
                animals += animal ? 1 : 0;
    }
    state["riders"] = riders;
    state["animals"] = animals;
    // The steering values of the live settings record, which the tuning panel shows and writes.
    if (game && game->settings) {
        const GameSettings& s = *game->settings;
        auto* panel = engine::World::TryCurrent()
                          ? engine::World::Current().FindObjectOfType<DevelopmentPanelSwitch>()
                          : nullptr;
        state["tuning"] = {{"panelOpen", panel ? ordered_json(panel->isOpen()) : ordered_json(nullptr)},
                           {"multiplier", s.multiplier},
                           {"rotationDamping", s.rotationDamping},
                           {"scaleByTime", s.scaleByTime}};
    }
    if (game && game->userManager && game->userManager->GetUserModel()) {
        const UserModel& profile = *game->userManager->GetUserModel();
        state["profile"] = {{"name", profile.name ? ordered_json(*profile.name) : ordered_json(nullptr)},
                            {"cups", profile.cups}};
    }
}

// Lets "active" be written as null when nothing is open, instead of leaving the member out.
ordered_json IdOrNull(const UGMaster* element) {
    return element ? ordered_json(element->Id) : ordered_json(nullptr);
}

// The interface's members: "panels" and "popups" (the one opened last and the ones on screen), "buttons"
// (shown and interactable now) and "hud" (the place label and the progress markers).
void AddInterfaceState(ordered_json& state) {
    ordered_json panels = {{"active", nullptr}, {"shown", ordered_json::array()}};
    if (UGPanel* registry = UGPanel::Instance) {
        panels["active"] = IdOrNull(registry->activePanel.Get());
        for (const auto& [id, panel] : registry->panels())
            if (panel && panel->IsShown()) panels["shown"].push_back(id);
    }
    state["panels"] = panels;
    ordered_json popups = {{"active", IdOrNull(UGPopup::activePopup.Get())},
                           {"shown", ordered_json::array()}};
    for (const auto& [id, popup] : UGPopup::popupList)
        if (popup && popup->IsShown()) popups["shown"].push_back(id);
    state["popups"] = popups;
    ordered_json buttons = ordered_json::array();
    for (const auto& button : engine::ui::UiSystem::ShownButtons())
        buttons.push_back({{"path", button.path}, {"label", button.label}});
    state["buttons"] = buttons;
    // "texts": every label on screen, with the letters it shows as boxes (no font has them).
    ordered_json texts = ordered_json::array();
    for (const auto& text : engine::ui::UiSystem::ShownTexts())
        texts.push_back({{"path", text.path}, {"text", text.text}, {"missingGlyphs", text.missingGlyphs}});
    state["texts"] = texts;

    // "leaderboard": the results' board, its opacity (0 until it shows) and its rows.
    auto* board =
        engine::World::TryCurrent()
            ? engine::World::Current().FindObjectOfType<Dustvane::Script::Leaderboard::LeaderboardPanel>()
            : nullptr;
    if (board)
        state["leaderboard"] = {{"alpha", board->canvasGroup ? board->canvasGroup->alpha() : 0.0f},
                                {"rows", board->items().size()}};

    auto* bar = engine::World::TryCurrent()
                    ? engine::World::Current().FindObjectOfType<Dustvane::Script::LevelProgressBar>()
                    : nullptr;
    if (!bar) return;
    ordered_json markers = ordered_json::array();
    for (const auto& info : bar->playerInfos) {
        if (!info) continue;
        glm::vec4 c = info->handleImage ? info->handleImage->color() : glm::vec4(0);
        markers.push_back({{"value", info->slider ? info->slider->value() : 0.0f},
                           {"color", ordered_json::array({c.r, c.g, c.b, c.a})},
                           {"self", info->selfIndicator && info->selfIndicator->activeSelf()}});
    }
    state["hud"] = {{"place", bar->selfRankInfoText ? bar->selfRankInfoText->text() : std::string()},
                    {"markers", markers}};
}

// "tutorial": the driver's state, once a tutorial has been loaded in this run.
void AddTutorialState(ordered_json& state) {
    if (TutorialController* driver = TutorialController::Instance)
        state["tutorial"] = {{"status", ToString(driver->status)}};
}

// "storage": whether this run saves, what it has told the player about the data directory, and the line on
// screen now.
void AddStorageState(ordered_json& state) {
    const StorageNotice* notice = engine::World::Current().FindObjectOfType<StorageNotice>();
    state["storage"] = {{"saves", engine::Prefs::IsOpen() && !engine::Prefs::IsReadOnly()},
                        {"notices", engine::StorageNotices::All()},
                        {"shown", notice ? notice->current() : std::string()}};
}

}  // namespace

ordered_json CollectState() {
    ordered_json state;
    engine::App* app = engine::App::Current();
    state["frame"] = app ? app->frame() : 0;
    state["time"] = engine::Time::time();
    state["realtime"] = engine::Time::realtimeSinceStartup();
    state["timeScale"] = engine::Time::timeScale();
    state["pause"] = {{"paused", engine::Pause::paused()},
                      {"hidden", engine::Pause::hidden()},
                      {"graphicsLost", engine::Pause::holds(engine::PauseReason::GraphicsLost)}};
    state["scenes"] = engine::SceneManager::LoadedBuildIndices();
    AddGameState(state);
    AddInterfaceState(state);
    AddTutorialState(state);
    AddStorageState(state);
    state["prefs"] = engine::Prefs::ToJson();
    state["render"] = {{"drawCalls", app ? app->drawCalls() : 0}};
    // What the picture costs: the 3D pass's size (capped pixels per point, times the dynamic scale) and the
    // shadow filter's taps, fitted to the frame times of a window.
    if (const engine::Renderer* renderer = app ? app->renderer() : nullptr) {
        const engine::RenderQuality& quality = renderer->quality();
        state["render"]["pixelRatioCap"] = engine::RenderQuality::kPixelRatioCap;
        state["render"]["scale"] = quality.scale();
        state["render"]["sceneSize"] = {renderer->sceneSize().x, renderer->sceneSize().y};
        state["render"]["shadowTaps"] = quality.shadowTaps();
        state["render"]["frameMs"] = quality.frameMs();
    }
    return state;
}

bool WriteState(const std::string& target) {
    // Names come from data files and the player's typing: a byte that is not UTF-8 is written as U+FFFD
    // rather than failing the whole dump.
    std::string text =
        CollectState().dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // Binary mode keeps the bytes as they are on platforms that would translate line ends.
    FILE* out = target == "-" ? stdout : std::fopen(target.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "herdhop: cannot write the state file %s: %s\n", target.c_str(),
                     std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // A full disk may show only when the buffer is flushed, so a good fwrite is not enough. The
    // flush stands before `ok` in the condition so that it runs even after a failed write.
    ok = std::fflush(out) == 0 && ok;
    // Saved now because fclose may change errno. The message uses this value, or the current errno
    // when it is 0.
    int error = errno;
    // stdout belongs to the whole process and is left open. For a file, fclose comes first in the
    // condition, so the file is closed even when an earlier step failed.
    if (out != stdout) ok = std::fclose(out) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "herdhop: cannot write the state file %s: %s\n", target.c_str(),
                     std::strerror(error ? error : errno));
    return ok;
}

std::string Inspect(std::string_view request) {
    if (request == "state") return CollectState().dump();
    constexpr std::string_view kElement = "element ";
    if (request.substr(0, kElement.size()) == kElement) {
        auto center = engine::ui::UiSystem::FindElementCenter(request.substr(kElement.size()));
        if (!center) return "null";
        glm::vec2 pixels = engine::Input::canvas().ToPixels(*center);
        return ordered_json{{"x", pixels.x}, {"y", pixels.y}}.dump();
    }
    // What a finger and an eye get: each shown button's place (from the top left) and size, and the smallest
    // shown text, in points (CSS pixels in a browser).
    if (request == "layout") {
        const engine::CanvasMetrics& canvas = engine::Input::canvas();
        const float points = canvas.scale / engine::ui::Canvas::pixelsPerPoint();
        ordered_json buttons = ordered_json::array();
        for (const auto& button : engine::ui::UiSystem::ShownButtons())
            buttons.push_back({{"path", button.path},
                               {"left", button.corner.x * points},
                               {"top", (canvas.height - button.corner.y - button.size.y) * points},
                               {"width", button.size.x * points},
                               {"height", button.size.y * points}});
        ordered_json smallest = nullptr;
        for (const auto& text : engine::ui::UiSystem::ShownTexts())
            if (smallest.is_null() || text.size * points < smallest["size"].get<float>())
                smallest = {{"path", text.path}, {"size", text.size * points}};
        return ordered_json{{"pointsPerUnit", points}, {"buttons", buttons}, {"smallestText", smallest}}
            .dump();
    }
    return "null";
}

}  // namespace app
