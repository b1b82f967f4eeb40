#pragma once
// The herdhop command line: every flag of the game, parsed into one record.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct CommandLine {
    std::string dataDir;
    std::optional<uint64_t> seed;
    bool headless = false;
    float fixedDt = 1.0f / 60.0f;
    bool fixedDtGiven = false;  // --fixed-dt was given: a windowed run steps by it too
    int64_t frames = -1;        // -1 (when not given): no limit
    double seconds = -1;        // -1 (when not given): no limit
    bool framesGiven = false;
    bool secondsGiven = false;
    std::string input;
    bool autopilot = false;
    // The autopilot's scripted style ("cautious", "skilled"), or "idle" (no brain and no input); empty: the
    // bots' brain.
    std::string player;
    int simulate = 0;
    int jobs = 0;
    std::string report;
    int level = 0;
    double raceCap = 120;     // with --simulate: game seconds after which a race still open is ended
    int racesPlayed = 3;      // with --simulate: the races each worker's player has started before
    bool raceWorker = false;  // hidden: run one simulated race and print its result (the simulator's workers)
    std::string screenshot;
    std::string demo;
    std::string state;
    std::optional<bool> fullscreen;  // --fullscreen (true) or --windowed (false); unset: as last time
    std::string logLevel = "info";   // "debug", "info" or "error": the least a logged line must be
};

// Parses argv. Returns an exit status when the program should stop at once (--help, --version, a bad flag),
// having printed what it has to say.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

}  // namespace app
