#pragma once
// RaceRecorder: watches the one race of a simulator worker and writes down its result. The race runs as a
// player's would; the recorder only looks after each simulation step. The race ends with the race-over check,
// once every rider has a place (a race with two finishers is never over by the rules), or at the time cap,
// where riders still racing take the places left in the order of their progress. Then the restart button is
// pressed, and once the old level is gone the worker quits.

#include <cstdint>
#include <vector>

#include "app/SimulationReport.h"
#include "engine/core/Ref.h"
#include "game/LevelController.h"
#include "riders/PlayerMovement.h"

namespace engine {
class App;
}

namespace app {

class RaceRecorder {
  public:
    // `capSeconds` of game time after the start, a race still open is ended.
    RaceRecorder(uint64_t seed, double capSeconds);

    // Watches the app's steps from now on.
    void Attach(engine::App& app);
    // One look after a step (Attach calls it through the app's step observer), so that the cap and the
    // results fall on the same step whatever the frame time.
    void OnStep(engine::App& app);

    // The race ended, was recorded and the restart went through.
    bool done() const { return phase_ == Phase::Done; }
    const RaceRecord& record() const { return record_; }

  private:
    enum class Phase { WaitingForStart, Racing, Restarting, Done, Failed };

    void WaitForStart(engine::App& app);
    void WatchRace();
    bool RaceHasEnded(double elapsed) const;
    void CloseRace(double elapsed);
    void PlaceRidersStillRacing();
    void WaitForRestart(engine::App& app);
    void Fail(engine::App& app, const char* why);

    Phase phase_ = Phase::WaitingForStart;
    double capSeconds_;
    double startTime_ = 0;
    float restartDeadline_ = 0;
    RaceRecord record_;
    std::vector<engine::Ref<Dustvane::Script::PlayerMovement>> riders_;
    engine::Ref<Dustvane::Script::LevelController> level_;
};

}  // namespace app
