/*
 * Builds the headless game that game-flow tests run in and records what the flow sends outwards.
 * Analytics reports land in one list of strings, and calls through the ports land in another,
 * shared with the recorder component. The race setup adds managers, a level and four riders on
 * top, steps one frame, then marks the race as started and empties the port log.
 */
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"

using namespace Dustvane::Script;

namespace {
class RecordingAnalytics : public engine::AnalyticsSink {
  public:
    explicit RecordingAnalytics(std::vector<std::string>& out) : out_(out) {}
    void ReportGameStarted(std::string levelText) override { out_.push_back("started:" + levelText); }
    void ReportGameFinished(int score) override { out_.push_back("finished:" + std::to_string(score)); }

  private:
    std::vector<std::string>& out_;
};
}  // namespace

// Compares whole strings, so "finish:1" does not count "finish:12"; a call never made gives 0.
int PortCalls::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

GameFixture::GameFixture() : HeadlessGame("game_test") {
    Launch({.seed = 7});
    engine::Prefs::Open(dataDir);
    engine::Resources::Reset();
    engine::Analytics::SetSink(std::make_unique<RecordingAnalytics>(analytics));
    engine::World::Current().CreateScene(0, "Boot");
}

// Before the members go: the analytics sink writes into this fixture's list.
GameFixture::~GameFixture() {
    Shutdown();
}

void GameFixture::RecordPorts(GameManager& game) const {
    auto* recorder = game.gameObject()->AddComponent<RecordingPorts>();
    recorder->into = ports;
    game.flowPorts = recorder;
}

// A missing file and an empty one both give "", so this cannot tell them apart.
std::string GameFixture::PrefsFileText() const {
    std::ifstream in(dataDir / "prefs.json", std::ios::binary);
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content; nothing of the earlier file is kept.
void GameFixture::WritePrefsFile(const std::string& text) const {
    std::ofstream out(dataDir / "prefs.json", std::ios::binary | std::ios::trunc);
    out << text;
}

RaceFixture::RaceFixture() {
    auto& world = engine::World::Current();
    engine::GameObject* managers = world.CreateGameObject("Managers");
    levels = managers->AddComponent<LevelManager>();
    game = managers->AddComponent<GameManager>();
    game->levelManager = levels;
    game->settings = std::make_shared<GameSettings>();
    RecordPorts(*game);

    // Spawn points stand 4 apart at x = -6, -2, 2 and 6. Rider 2 is the player and the other three
    // are bots.
    engine::GameObject* root = world.CreateGameObject("Level Test");
    level = root->AddComponent<LevelController>();
    engine::GameObject* finish = world.CreateGameObject("Finish", root->transform());
    finish->transform()->SetPosition({0, 0, 100});
    level->finishPosition = finish->transform();
    levels->activeLevel = level;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* spawn = world.CreateGameObject("Spawn" + std::to_string(i), root->transform());
        spawn->transform()->SetPosition({-6.0f + 4.0f * i, 0, 0});
        level->spawnPositions.push_back(spawn->transform());
        engine::GameObject* body = world.CreateGameObject("Rider" + std::to_string(i), root->transform());
        auto* rider = body->AddComponent<PlayerMovement>();
        rider->isBot = i != 2;
        if (!rider->isBot) levels->selfPlayer = rider;
        levels->playerMovements.push_back(rider);
    }
    // The start flag is set only after this frame. The log is cleared in place because the
    // recorder holds the same object, so tests count only calls made after setup.
    Frames(1);  // the game manager boots (first run: no scene is loaded)
    levels->isGameStart = true;
    ports->calls.clear();
}

// Index follows creation order, 0 to 3.
PlayerMovement* RaceFixture::Rider(int i) const {
    return levels->playerMovements[i].Get();
}

// Sets all three coordinates: MoveTo(1, 50) puts rider 1 at (0, 0, 50), whatever its x was before.
void RaceFixture::MoveTo(int i, float z, float x) {
    Rider(i)->transform()->SetPosition({x, 0, z});
}
