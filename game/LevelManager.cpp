/*
 * Carries a race from drawing a level to ranking its riders. The CreateLevel coroutine builds the
 * level, places the riders, runs the countdown and then hands over to GameManager, giving up
 * control between these steps. Update runs beside it and checks the finish line, which does
 * nothing until isGameStart is true. Both work on activeLevel, playerMovements and _rank.
 * AbandonRace raises _raceId, and a coroutine that resumes holding an older number ends without
 * touching the newer race.
 */
#include "game/LevelManager.h"

#include <algorithm>
#include <string>

#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

namespace {
constexpr const char* kTag = "LevelManager";

// The line-up: one rider per spawn point, the self player third.
constexpr bool kLineUpIsBot[] = {true, true, false, true};

std::string LevelPath(int number) {
    return "Levels/" + std::to_string(number);
}
}  // namespace

LevelManager* LevelManager::Instance = nullptr;

void LevelManager::Awake() {
    Instance = this;
}

void LevelManager::OnDestroy() {
    // A second manager may have taken over Instance in its Awake; destroying the older one must
    // not clear that.
    if (Instance == this) Instance = nullptr;
}

void LevelManager::Update() {
    CheckFinishLine();
}

engine::Routine LevelManager::CreateLevel() {
    // Kept as a local so that it survives each co_await. _raceId is compared with it after every
    // wait, since a restart can happen during any of them.
    const int race = _raceId;
    _rank = 1;
    countdown = -1;
    playerMovements.clear();
    if (!InstantiateRandomLevel()) co_return;
    co_await engine::NextFrame{};  // the level fills itself with animals before its first frame
    if (race != _raceId) co_return;
    CreatePlayers();
    co_await engine::NextFrame{};  // the riders prepare themselves before their first frame
    if (race != _raceId) co_return;
    if (GameManager::Instance) GameManager::Instance->Ports().OpenPanel("Game");
    co_await CountDown(race);
    // CountDown also returns early when the race is abandoned, so its return alone does not mean
    // that the race may start.
    if (race != _raceId) co_return;
    if (GameManager::Instance) GameManager::Instance->GameStart();
    // Runs kGoShown seconds later, when a restart may already be showing its own numbers. Both
    // tests are needed so that only this race's 0 is wiped.
    engine::Routines::Invoke(this, kGoShown, [this, race] {
        if (race == _raceId && countdown == 0) countdown = -1;
    });
}

// The riders stand seated on their animals, in view, while the numbers count down.
engine::Routine LevelManager::CountDown(int race) {
    // The post-increment makes only the first call see 0. With the header's values that countdown
    // lasts 0.6 + 3 * 1.0 = 3.6 seconds, and each later one 0.2 + 3 * 0.35 = 1.25. An abandoned
    // countdown counts as well.
    const bool full = _countdowns++ == 0;
    const float step = full ? kCountdownStep : kRepeatCountdownStep;
    co_await engine::WaitForSeconds{full ? kCountdownLead : kRepeatCountdownLead};
    for (int shown = kCountdownFrom; shown >= 0; --shown) {
        if (race != _raceId) co_return;
        countdown = shown;
        PlayCountdownSound(shown);
        // No wait follows 0, so the coroutine returns to CreateLevel and the race starts while
        // "GO!" has just come up.
        if (shown > 0) co_await engine::WaitForSeconds{step};
    }
}

void LevelManager::PlayCountdownSound(int shown) const {
    if (GameManager::Instance) GameManager::Instance->Ports().PlaySoundEffect(shown > 0 ? "Count" : "Go");
}

// Clearing isGameStart stops the finish checks at once; raising _raceId stops a creation routine
// at its next check. The level and its riders are not destroyed here.
void LevelManager::AbandonRace() {
    isGameStart = false;
    countdown = -1;
    ++_raceId;
}

bool LevelManager::InstantiateRandomLevel() {
    // Levels whose data could not be read were never registered: they are left out of the draw.
    std::vector<int> candidates;
    for (int number = 1; number <= kLevelCount; ++number)
        if (engine::Resources::HasTemplate(LevelPath(number))) candidates.push_back(number);
    // Each rejected level is erased, so the loop ends after at most kLevelCount rounds, with
    // either a level or an empty list.
    while (!candidates.empty()) {
        int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
        // The search gives a position in candidates, not a level number: with {1, 3} left and
        // forcedLevel 3, index becomes 1 and number 3. A forced level that is not among the
        // candidates leaves the random index in place.
        if (auto forced = std::find(candidates.begin(), candidates.end(), forcedLevel);
            forced != candidates.end())
            index = static_cast<int>(forced - candidates.begin());
        int number = candidates[index];
        engine::GameObject* level = engine::Resources::LoadTemplate(LevelPath(number));
        LevelController* controller = level ? level->GetComponent<LevelController>() : nullptr;
        // CreatePlayers indexes spawnPositions by line-up slot without a check of its own, so a
        // level with too few points has to be turned down here.
        if (controller && controller->spawnPositions.size() >= std::size(kLineUpIsBot)) {
            activeLevel = engine::Instantiate(*level)->GetComponent<LevelController>();
            activeLevelNumber = number;
            return true;
        }
        engine::Log::Error(kTag,
                           LevelPath(number) + " has no level controller with four spawn points; left out");
        candidates.erase(candidates.begin() + index);
    }
    engine::Log::Error(kTag, "no level can be read: the game cannot start a race");
    if (engine::App* app = engine::App::Current()) app->RequestQuit(1);
    return false;
}

void LevelManager::CreatePlayers() {
    LevelController* level = activeLevel.Get();
    const engine::Ref<PlayerMovement>& self = SelfTemplate();
    // A slot without a template is skipped, not filled by the next rider: the others keep their
    // own spawn points, and playerMovements is then shorter than the line-up.
    for (size_t i = 0; i < std::size(kLineUpIsBot); ++i) {
        const engine::Ref<PlayerMovement>& source = kLineUpIsBot[i] ? botPlayerTemplate : self;
        if (!source) {
            engine::Log::Error(kTag, kLineUpIsBot[i] ? "no bot rider template" : "no self rider template");
            continue;
        }
        auto* rider =
            engine::Instantiate(*source->gameObject(), level->transform())->GetComponent<PlayerMovement>();
        if (!kLineUpIsBot[i]) selfPlayer = rider;
        rider->Init(level->spawnPositions[i].Get());
        playerMovements.push_back(rider);
    }
}

// Hands out a reference to one of the two template members. It may still be an empty Ref, which
// CreatePlayers tests for.
const engine::Ref<PlayerMovement>& LevelManager::SelfTemplate() const {
    if (!autopilot) return selfPlayerTemplate;
    if (autopilotPlayerTemplate) return autopilotPlayerTemplate;
    engine::Log::Error(kTag,
                       "autopilot is on but there is no autopilot rider template; the self player is "
                       "left to the pointer");
    return selfPlayerTemplate;
}

void LevelManager::PlayGame() {
    engine::Transform* base = activeLevel ? activeLevel->transform() : nullptr;
    for (auto& rider : playerMovements)
        if (rider) rider->StartLevel(base);
    OnBegin.Invoke();
}

void LevelManager::CheckFinishLine() {
    if (!isGameStart || !activeLevel) return;
    // Riders that cross in the same frame are ranked in line-up order: if slots 0 and 2 both
    // arrive while _rank is 1, slot 0 gets 1 and slot 2 gets 2.
    for (auto& ref : playerMovements) {
        PlayerMovement* rider = ref.Get();
        if (!rider || !rider->Alive() || rider->Finished() || !activeLevel->CheckFinish(rider)) continue;
        // Marks the rider so that the next frame's pass skips it; otherwise it would be given a
        // new place every frame.
        rider->SetFinished(true);
        if (GameManager::Instance) GameManager::Instance->CalculateGameResult(rider, _rank);
        ++_rank;
    }
}

}  // namespace Dustvane::Script
