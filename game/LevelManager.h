#pragma once
// LevelManager: creates each race. It picks one of the level templates at random, puts four riders on the
// level's spawn points, starts them when the match begins and, every frame of a running race, hands each
// rider that crosses the finish line the best place not yet given.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/LevelController.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

class LevelManager : public engine::Behaviour<LevelManager> {
  public:
    static constexpr int kLevelCount = 3;  // "Levels/1" to "Levels/3"
    static LevelManager* Instance;

    bool isGameStart = false;  // a race is running

    // True while there is a level manager and its race runs (isGameStart): the gate of input, animal motion,
    // probes, deaths and the progress display.
    static bool RaceRunning() { return Instance && Instance->isGameStart; }
    engine::Ref<LevelController> activeLevel;
    engine::Ref<PlayerMovement> selfPlayerTemplate;
    engine::Ref<PlayerMovement> botPlayerTemplate;
    // The self player driven by a bot brain, raced in its place while `autopilot` is on.
    engine::Ref<PlayerMovement> autopilotPlayerTemplate;
    // The self player's rider is driven by the bot brain (LaunchOptions::autopilot): read each time a race's
    // riders are created. Everything else (sounds, results, profile, leaderboard) goes as for a person.
    bool autopilot = false;
    std::vector<engine::Ref<PlayerMovement>> playerMovements;  // the current race's riders, in line-up order
    engine::Ref<PlayerMovement> selfPlayer;
    // Fired once per race, when GameStart starts the riders (after each rider's StartLevel, while isGameStart
    // is already true), in frame step 5 of the frame the level's creation routine ends. Listeners added
    // during the firing hear the next race; a listener on an object destroyed with the level must remove
    // itself (Event holds plain functions).
    engine::Event<> OnBegin;
    int activeLevelNumber = 0;  // the number of the level being raced (1 to 3), 0 before the first
    // When 1 to 3, every race is run on this level (the simulator's --level). The random draw is made all the
    // same, so a seed gives the same race as an unforced run that happened to draw this level.
    int forcedLevel = 0;
    // The scripted style of the self player's brain (LaunchOptions::playerStyle); empty: it races as a bot.
    std::string playerStyle;

    // The start: after the "Game" panel opens, the riders wait kCountdownLead seconds for the screen to
    // settle, then the countdown runs kCountdownFrom, ..., 1, one a second, and the race starts at "GO!".
    static constexpr float kCountdownLead = 0.6f;
    static constexpr int kCountdownFrom = 3;
    static constexpr float kCountdownStep = 1.0f;
    static constexpr float kGoShown = 0.8f;  // seconds "GO!" stays up once the race runs
    // Game seconds from the "Game" panel opening to the race starting.
    static constexpr float CountdownSeconds() { return kCountdownLead + kCountdownFrom * kCountdownStep; }
    // Every later race of the level manager's life (a launch's races after its first) counts down quicker:
    // the player has just seen a start, and "Play again" should be racing again within a few seconds.
    static constexpr float kRepeatCountdownLead = 0.2f;
    static constexpr float kRepeatCountdownStep = 0.35f;
    static constexpr float RepeatCountdownSeconds() {
        return kRepeatCountdownLead + kCountdownFrom * kRepeatCountdownStep;
    }
    // What the countdown shows now: kCountdownFrom down to 1, 0 for "GO!", -1 for nothing.
    int countdown = -1;

    // Which race this is: every abandoned race (a restart) moves it on, so the work still due for an old
    // race (its creation steps, its self player's result) can tell it has been overtaken.
    int raceId() const { return _raceId; }
    // The race is stopped for a restart: nothing of it starts or reports any more.
    void AbandonRace();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Creates a random level and its riders, opens the "Game" panel and starts the match. Started by the game
    // manager on itself.
    engine::Routine CreateLevel();
    // Every rider starts and OnBegin fires.
    void PlayGame();

    int rank() const { return _rank; }

  private:
    bool InstantiateRandomLevel();
    void CreatePlayers();
    const engine::Ref<PlayerMovement>& SelfTemplate() const;
    void CheckFinishLine();
    engine::Routine CountDown(int race);
    void PlayCountdownSound(int shown) const;

    int _rank = 1;
    int _raceId = 0;
    int _countdowns = 0;  // countdowns begun by this level manager: the first is the launch's full one
};

}  // namespace Dustvane::Script
