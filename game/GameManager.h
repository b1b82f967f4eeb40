#pragma once
// GameManager: the game's central component, in the boot scene beside the level manager. At boot it chooses
// between the first run (policy popup, name entry, tutorial) and the race path; it loads the race or tutorial
// scene on top of the boot scene, starts each match, turns deaths and finishes into places and results,
// decides when a race is over and restarts a race on request. It owns the profile store and the tuning
// record.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/GameFlowPorts.h"
#include "game/GameSettings.h"
#include "leaderboard/LeaderboardManager.h"
#include "profile/UserManager.h"

namespace Dustvane::Script {

class LevelManager;
class PlayerMovement;

class GameManager : public engine::Behaviour<GameManager> {
  public:
    static constexpr int kRaceScene = 1;
    static constexpr float kRestartDelay = 2.0f;  // real seconds between the restart button and the new level
    static constexpr int kTutorialScene = 2;

    // The single game manager; replaced when the boot scene is loaded again.
    static GameManager* Instance;

    engine::Ref<LevelManager> levelManager;
    // The sound service and the interface as the game flow reaches them; the GameFlowPorts on this object
    // when left empty (see Ports).
    engine::Ref<GameFlowPorts> flowPorts;
    // The profile store: a new, empty one from Awake on; the finish panel is handed it with each result.
    std::shared_ptr<UserManager> userManager;
    // The leaderboard store, made for the profile's name by OpenStartPanel; none before.
    std::shared_ptr<Leaderboard::LeaderboardManager> leaderboardManager;
    std::shared_ptr<GameSettings> settings;  // set by the boot scene from assets/settings.json
    int sceneBuildIndexId = 0;               // the scene loaded on top of the boot scene: 1 race, 2 tutorial
    std::vector<std::string> randomNames;    // the bot names, one per line of "usernames"
    int matchCount = 0;                      // races started, kept across runs under "matchCount"

    // True while the first-run tutorial has not been completed.
    bool IsTutorialState() const { return _isTutorialState; }
    void SetIsTutorialState(bool value) { _isTutorialState = value; }

    // flowPorts, found on this object on first use; the logging base is added there when there is none.
    GameFlowPorts& Ports();

    // The tuning record of the current game manager; the new-record values when there is none.
    static const GameSettings& Settings();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Makes the leaderboard and loads the scene of sceneBuildIndexId (the race path at boot; the name entry
    // screen on the first run).
    void OpenStartPanel();
    // A bot name; the last entry of the list is never drawn.
    std::string GetRandomName() const;
    // Waits `duration` seconds of game time, then reloads the boot scene in place of every scene.
    engine::Routine LoadUIScene(float duration);
    // The match begins (the level manager's last creation step).
    void GameStart();
    // Reads the bot names from "usernames" into randomNames, one per line; called at boot.
    void LoadRandomName();
    // A rider touched an obstacle: it dies and takes the place of the riders still alive, itself included.
    void DieEffect(PlayerMovement* player);
    // Hands a rider its place. A bot's result is silent and immediate; the self player's finish panel opens
    // after 1 s of real time, unless a restart came first: then only its reward and its report remain.
    void CalculateGameResult(PlayerMovement* player, int rank);
    // The restart button. Presses while a restart is already on its way only click.
    void PlayAgain();
    // A restart waits out its delay before the new level is made.
    bool restartPending() const { return _restartPending; }
    // Destroys the self player and the active level (at the end of this frame).
    static void ClearLevel();

  private:
    void Boot();
    engine::Routine LoadScene(bool unload);
    void LoadLevel();
    void CelebrateWin();
    void ShowSelfResult(int rank);
    void KeepResultOfRestartedRace(int rank);
    void CheckEndGame();
    void RestartLevel();

    bool _isTutorialState = false;
    bool _restartPending = false;  // a restart waits out its delay; a second press must not make two levels
};

}  // namespace Dustvane::Script
