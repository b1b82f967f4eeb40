#pragma once
// RaceSimulator: plays many races without a player, for tuning. Each race runs in a worker process of its
// own: this same program with the hidden --race-worker flag, a fresh data directory whose preferences skip
// the first-run tutorial, and a seed derived from the simulation's seed and the race's index. A race
// therefore depends on nothing but its seed (and --level), never on which races a worker ran before or on how
// many workers there are, so a seed gives the same report whatever --jobs is. Workers run J at a time; their
// results are gathered and written in race order.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct SimulationOptions {
    int races = 0;
    uint64_t seed = 0;
    int jobs = 0;        // 0: one per core
    std::string report;  // "" none, "-" stdout, else a file
    int level = 0;       // 0: the level is drawn as in the game
    double capSeconds = 120;
    std::string player;   // the self player's scripted style (--player); empty: the bots' brain
    int racesPlayed = 3;  // the races each worker's player has started before (its "matchCount")
    std::string dataDir;  // given: the workers' directories are kept under it; empty: a temporary one
    std::optional<float> fixedDt;      // the workers' frame time (--fixed-dt); unset: their default
    std::filesystem::path executable;  // the herdhop binary the workers run
};

class RaceSimulator {
  public:
    explicit RaceSimulator(SimulationOptions options);

    // Runs every race and writes the report and the summary. 0 when every race ran to a result.
    int Run();

    // The seed of race `index` of a simulation seeded with `seed` (53 bits, so any JSON reader keeps it).
    static uint64_t RaceSeed(uint64_t seed, int index);

  private:
    bool PrepareWorkDirectory();
    std::filesystem::path RaceDirectory(int index) const;
    int Spawn(int index);
    bool Collect(int index, int waitStatus, std::string& line);
    void Finish();

    SimulationOptions options_;
    std::filesystem::path workDir_;
    bool keepWorkDir_ = false;
};

}  // namespace app
