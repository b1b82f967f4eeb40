/*
 * Follows one race as a small state machine that moves at most one phase per simulation step. It
 * waits for a full line-up, notes each rider's place and time as they appear, closes the race,
 * presses restart, and asks the app to quit with 0 once the old level is gone, or with 1 when a
 * wait runs out. riders_ and record_.riders share one index order. Race times are measured on the
 * game clock, the two waits on the real one.
 */
#include "app/RaceRecorder.h"

#include <algorithm>
#include <string>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"

namespace app {

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelManager;
using Dustvane::Script::PlayerMovement;

namespace {
constexpr const char* kTag = "Simulator";
constexpr float kStartDeadline = 30.0f;  // real seconds from boot to the race's start
constexpr float kRestartWait = 3.0f;     // real seconds for the restart to clear the old level (it takes 2)
// The race is taken as lined up with exactly this many riders.
constexpr size_t kLineUp = 4;
}  // namespace

RaceRecorder::RaceRecorder(uint64_t seed, double capSeconds) : capSeconds_(capSeconds) {
    record_.seed = seed;
}

void RaceRecorder::Attach(engine::App& app) {
    // The observer keeps this recorder's address and a reference to the app, so both must stay
    // alive and in place while steps are observed.
    app.AddStepObserver([this, &app] { OnStep(app); });
}

void RaceRecorder::OnStep(engine::App& app) {
    switch (phase_) {
        case Phase::WaitingForStart:
            WaitForStart(app);
            break;
        case Phase::Racing:
            WatchRace();
            break;
        case Phase::Restarting:
            WaitForRestart(app);
            break;
        case Phase::Done:
        // Both end phases ignore further steps, so a step that still runs after the quit request
        // leaves the record as it is.
        case Phase::Failed:
            break;
    }
}

void RaceRecorder::WaitForStart(engine::App& app) {
    LevelManager* levels = LevelManager::Instance;
    // Nothing is copied until all of this holds in one step, so the line-up is captured whole and
    // once.
    if (levels && levels->isGameStart && levels->activeLevel && levels->playerMovements.size() == kLineUp) {
        riders_ = levels->playerMovements;
        level_ = levels->activeLevel;
        record_.level = levels->activeLevelNumber;
        record_.riders.resize(riders_.size());
        for (size_t i = 0; i < riders_.size(); ++i) {
            record_.riders[i].name = riders_[i]->displayName;
            record_.riders[i].bot = riders_[i]->isBot;
        }
        // Elapsed time counts from the first step that saw the race running, so that step is
        // second 0.
        startTime_ = engine::Time::time();
        phase_ = Phase::Racing;
        return;
    }
    if (engine::Time::realtimeSinceStartup() > kStartDeadline) Fail(app, "the race did not start");
}

void RaceRecorder::WatchRace() {
    double elapsed = engine::Time::time() - startTime_;
    // Results are written down the frame they are given: a rider's time is its place's moment.
    for (size_t i = 0; i < riders_.size(); ++i) {
        RiderRecord& rider = record_.riders[i];
        const PlayerMovement* movement = riders_[i].Get();
        // A place of 0 or less means none yet. Once a time is set the rider is passed over, so the
        // first place seen is the one kept.
        if (!movement || rider.time || movement->place <= 0) continue;
        rider.place = movement->place;
        rider.time = elapsed;
    }
    // Tested after the loop, so a place given on the very step the cap falls on still gets its
    // time.
    if (RaceHasEnded(elapsed)) CloseRace(elapsed);
}

bool RaceRecorder::RaceHasEnded(double elapsed) const {
    LevelManager* levels = LevelManager::Instance;
    if (!levels || !levels->isGameStart) return true;  // the race-over check ended it
    // The test is whether a time is present, not its value: a time of 0 counts as placed.
    bool everyonePlaced = std::all_of(record_.riders.begin(), record_.riders.end(),
                                      [](const RiderRecord& r) { return r.time; });
    return everyonePlaced || elapsed >= capSeconds_;
}

void RaceRecorder::CloseRace(double elapsed) {
    double lastResult = 0;
    for (size_t i = 0; i < riders_.size(); ++i) {
        RiderRecord& rider = record_.riders[i];
        // The riders' final state has to be read before PlayAgain below, which clears the level. A
        // rider already gone keeps the record's defaults.
        if (const PlayerMovement* movement = riders_[i].Get()) {
            rider.finished = movement->Finished();
            rider.dead = !movement->Alive();
            rider.leaps = movement->leaps;
        }
        if (rider.time) lastResult = std::max(lastResult, *rider.time);
    }
    bool open = std::any_of(record_.riders.begin(), record_.riders.end(),
                            [](const RiderRecord& r) { return !r.time; });
    // With a cap of 120, a rider still open at 120.01 gives a duration of 120; if all have places
    // and the last came at 87.4, it is 87.4.
    record_.duration = open ? std::min(elapsed, capSeconds_) : lastResult;
    // This fills in places but no times, so the record still shows which riders were cut off. It
    // needs their positions, hence before the restart.
    if (open) PlaceRidersStillRacing();
    // The restart stops a race the rules leave open and clears the level, as the player's button does.
    if (GameManager::Instance) GameManager::Instance->PlayAgain();
    restartDeadline_ = engine::Time::realtimeSinceStartup() + kRestartWait;
    phase_ = Phase::Restarting;
}

// Hands the free places to the riders without a result. If places 1 and 3 are given and the other
// two stand at z 50 and z 80, the one at 80 gets 2 and the one at 50 gets 4. Slot 0 of taken is
// unused, so a place is its own index.
void RaceRecorder::PlaceRidersStillRacing() {
    std::vector<bool> taken(riders_.size() + 1, false);
    std::vector<size_t> racing;
    for (size_t i = 0; i < record_.riders.size(); ++i) {
        int given = record_.riders[i].place;
        if (record_.riders[i].time && given >= 1 && given < static_cast<int>(taken.size()))
            taken[given] = true;
        else
            racing.push_back(i);
    }
    // The one nearest the finish line first; in a tie the line-up order holds.
    auto z = [this](size_t i) { return riders_[i] ? riders_[i]->transform()->position().z : -1e30f; };
    // Greater z sorts first; a rider that no longer exists counts as -1e30 and comes last.
    std::stable_sort(racing.begin(), racing.end(), [&](size_t a, size_t b) { return z(a) > z(b); });
    int place = 1;
    for (size_t i : racing) {
        // The search stops at the last place even if that is taken, which keeps the index inside
        // the vector.
        while (place < static_cast<int>(taken.size()) - 1 && taken[place])
            ++place;
        record_.riders[i].place = place;
        taken[place] = true;
    }
}

void RaceRecorder::WaitForRestart(engine::App& app) {
    if (!level_) {  // the old level is gone: the new race is on its way
        phase_ = Phase::Done;
        app.RequestQuit(0);
        return;
    }
    if (engine::Time::realtimeSinceStartup() > restartDeadline_)
        Fail(app, "the restart did not clear the race");
}

void RaceRecorder::Fail(engine::App& app, const char* why) {
    // The seed in the message tells which race to run again.
    engine::Log::Error(kTag, std::string(why) + " (race seed " + std::to_string(record_.seed) + ")");
    phase_ = Phase::Failed;
    app.RequestQuit(1);
}

}  // namespace app
