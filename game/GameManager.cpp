/*
 * Drives the game from boot through each race to its restart. Boot picks the scene to load; once
 * the race scene is in, LoadLevel starts the level manager's creation routine, and GameStart opens
 * the match. Places go through CalculateGameResult, which leads on to CheckEndGame, at once for a
 * bot and after a delay for the self player. The level manager's isGameStart keeps a race from
 * ending twice, and its raceId tells a late result from one of the current race.
 */
#include "game/GameManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Utf8.h"
#include "game/Haptics.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"
#include "util/Saturating.h"

namespace Dustvane::Script {

namespace {
constexpr const char* kTag = "GameManager";
constexpr const char* kTutorialKey = "tutorial";
constexpr const char* kMatchCountKey = "matchCount";
constexpr float kResultDelay = 1.0f;  // real seconds before the self player's result shows

int AliveCount(const LevelManager& levels) {
    int alive = 0;
    for (const auto& rider : levels.playerMovements)
        if (rider && rider->Alive()) ++alive;
    return alive;
}
}  // namespace

GameManager* GameManager::Instance = nullptr;

const GameSettings& GameManager::Settings() {
    // Static, so the reference handed out stays valid when there is no manager or its record is
    // not set yet.
    static const GameSettings newRecord;
    return Instance && Instance->settings ? *Instance->settings : newRecord;
}

GameFlowPorts& GameManager::Ports() {
    // The first answer is remembered, and Boot already asks for it, so another port has to be on
    // the object or in flowPorts before Start.
    if (!flowPorts) flowPorts = GetComponent<GameFlowPorts>();
    if (!flowPorts) flowPorts = gameObject()->AddComponent<GameFlowPorts>();
    return *flowPorts;
}

void GameManager::Awake() {
    Instance = this;
    userManager = std::make_shared<UserManager>();
    leaderboardManager.reset();
}

void GameManager::OnDestroy() {
    // A newer manager may have taken Instance in its own Awake; the old one must not clear it when
    // it goes.
    if (Instance != this) return;
    Instance = nullptr;
}

void GameManager::Start() {
    Boot();
}

void GameManager::Boot() {
    Ports().PlayMusic("Openning");
    _isTutorialState = !engine::Prefs::HasKey(kTutorialKey);
    matchCount = engine::Prefs::GetInt(kMatchCountKey, 0);
    if (_isTutorialState) {
        // The first run loads no scene here: the id waits until OpenStartPanel is called, which
        // then loads the tutorial.
        sceneBuildIndexId = kTutorialScene;
        Ports().OpenPopup("policy");
        userManager->GetUserData();
    } else {
        // Fetched before OpenStartPanel, which reads the profile's name for the leaderboard.
        userManager->GetUserData();
        sceneBuildIndexId = kRaceScene;
        OpenStartPanel();
    }
    LoadRandomName();
    engine::Time::SetTargetFrameRate(Settings().targetFps);
}

void GameManager::OpenStartPanel() {
    const UserModel* profile = userManager->GetUserModel();
    leaderboardManager = std::make_shared<Leaderboard::LeaderboardManager>(
        profile && profile->name ? *profile->name : std::string());
    engine::StartRoutine(this, LoadScene(false));
}

// The scene id is read again after each wait, so it must not change while a load is under way.
engine::Routine GameManager::LoadScene(bool unload) {
    if (unload) engine::SceneManager::UnloadSceneAsync(sceneBuildIndexId);
    co_await engine::WaitForSeconds{0.1f};
    auto load = engine::SceneManager::LoadSceneAsync(sceneBuildIndexId, engine::LoadSceneMode::Additive);
    co_await engine::WaitUntil{load};
    if (sceneBuildIndexId == kTutorialScene)
        Ports().OpenPanel("Tutorial");
    else
        LoadLevel();
}

void GameManager::LoadLevel() {
    if (!levelManager) {
        engine::Log::Error(kTag, "no level manager is set: no level can be created");
        return;
    }
    engine::StartRoutine(this, levelManager->CreateLevel());
}

engine::Routine GameManager::LoadUIScene(float duration) {
    co_await engine::WaitForSeconds{duration};
    engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single);
}

void GameManager::LoadRandomName() {
    // Emptied first, so a failed read leaves no old names and GetRandomName falls back to "Bot".
    randomNames.clear();
    std::optional<std::string> loaded = engine::Resources::LoadText("usernames");
    if (!loaded) {
        engine::Log::Error(kTag, "usernames: the bot names cannot be read; bots go by \"Bot\"");
        return;
    }
    // A last line without its line end is a name like the others: the draw leaves out the last entry,
    // which for a file that ends in a line end is the empty one after it.
    std::string text = engine::ui::utf8::Sanitize(*loaded);
    if (!text.empty() && text.back() != '\n') text += '\n';
    size_t start = 0;
    // Runs one step past the text to store what follows the last line end: "Ann\nBob" has become
    // "Ann\nBob\n" and gives "Ann", "Bob" and an empty entry.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            randomNames.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
}

std::string GameManager::GetRandomName() const {
    int n = static_cast<int>(randomNames.size());
    if (n == 0) return "Bot";
    // The upper bound is exclusive: with three entries only index 0 or 1 is drawn.
    return randomNames[engine::Random::Range(0, n - 1)];
}

void GameManager::GameStart() {
    levelManager->isGameStart = true;
    levelManager->PlayGame();
    // Saturates, so a count at the top of its range stays there instead of overflowing.
    matchCount = SaturatingAdd(matchCount, 1);
    engine::Prefs::SetInt(kMatchCountKey, matchCount);
    engine::Prefs::Flush();
    engine::Analytics::Get().ReportGameStarted(std::to_string(matchCount));
}

void GameManager::DieEffect(PlayerMovement* player) {
    if (!player || !levelManager) return;
    // Counted before Die, so the rider counts itself: with three alive it takes place 3 and leaves
    // two.
    int place = AliveCount(*levelManager);
    player->Die();
    if (!player->isBot) {
        Ports().PlaySoundEffect("Fall");
        Ports().PlaySoundEffect("lose");
        Haptics::Death();
    }
    const GameSettings& s = Settings();
    if (s.dustParticle && levelManager->activeLevel) {
        // Made under the level's transform, so it goes when ClearLevel destroys the level.
        engine::GameObject* dust =
            engine::Instantiate(*s.dustParticle, levelManager->activeLevel->transform());
        dust->transform()->SetPosition(player->transform()->position());
        dust->SetActive(true);
    }
    CalculateGameResult(player, place);
}

void GameManager::CalculateGameResult(PlayerMovement* player, int rank) {
    if (!player) return;
    player->place = rank;
    if (player->isBot) {
        CheckEndGame();
        return;
    }
    // A last survivor that has not crossed the line was celebrated in CheckEndGame already, so the
    // fanfare sounds once either way.
    if (rank == 1 && player->Finished()) CelebrateWin();
    // A result earned is kept: one left over from a race that has since been restarted shows nothing, but
    // its reward is stored and its end reported all the same.
    const int race = levelManager ? levelManager->raceId() : 0;
    engine::Routines::Delay(this, kResultDelay, [this, rank, race] {
        if (levelManager && levelManager->raceId() != race)
            KeepResultOfRestartedRace(rank);
        else
            ShowSelfResult(rank);
    });
}

// CheckEndGame is not called here: it would judge the new race by a result of the old one.
void GameManager::KeepResultOfRestartedRace(int rank) {
    Ports().KeepResult(rank);
    engine::Analytics::Get().ReportGameFinished(rank);
}

// Crossing the line first: the fanfare at once, the race music making way for it.
void GameManager::CelebrateWin() {
    Ports().SetVolumeLevel("InGame", 0, 2);
    Ports().PlaySoundEffect("win");
    Haptics::Win();
}

void GameManager::ShowSelfResult(int rank) {
    Ports().OpenPanel("Finish");
    Ports().ShowFinish(rank);
    engine::Analytics::Get().ReportGameFinished(rank);
    Ports().SetVolumeLevel("InGame", 0, 2);
    CheckEndGame();
}

void GameManager::CheckEndGame() {
    if (!levelManager || !levelManager->isGameStart) return;
    if (AliveCount(*levelManager) > 1) return;
    // Cleared before the last rider gets its place: CalculateGameResult comes back here, at once
    // for a bot, and must find the race closed.
    levelManager->isGameStart = false;
    PlayerMovement* last = nullptr;
    for (const auto& rider : levelManager->playerMovements)
        if (rider && rider->Alive()) {
            last = rider.Get();
            break;
        }
    // No one left: the last two riders died close together and the race ends without a winner.
    if (!last) return;
    // The only finisher is also the last one alive: it has its place 1 already, and a second result would
    // open the finish panel and grant the reward twice.
    if (last->Finished()) return;
    if (!last->isBot) CelebrateWin();
    CalculateGameResult(last, 1);
}

void GameManager::PlayAgain() {
    RestartLevel();
    Ports().PlaySoundEffect("Click");
}

void GameManager::RestartLevel() {
    if (_restartPending) return;
    // Set until the delay runs out, so further presses cannot queue a second level.
    _restartPending = true;
    engine::Tweens::KillAll();
    if (levelManager) levelManager->AbandonRace();
    engine::Routines::Delay(this, kRestartDelay, [this] {
        _restartPending = false;
        // Must come before LoadLevel, since it destroys whichever player and level the level
        // manager names at that moment.
        ClearLevel();
        LoadLevel();
    });
}

void GameManager::ClearLevel() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels || !levels->activeLevel) return;
    if (levels->selfPlayer) engine::Destroy(levels->selfPlayer->gameObject());
    engine::Destroy(levels->activeLevel->gameObject());
}

}  // namespace Dustvane::Script
