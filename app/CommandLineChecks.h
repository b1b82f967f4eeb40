#pragma once
// The checks the flags get before anything starts: a number the frame loop could never reach, a script that
// is not a file, more races than anyone can wait for.

#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace app {

// The most races one --simulate may ask for; each holds a worker's result line in memory.
inline constexpr int kMaxSimulatedRaces = 100000;
// An input script is a hand-written or recorded list of gestures; more than this is not one.
inline constexpr long long kMaxInputScriptBytes = 4 << 20;

// The message for the first flag whose value cannot be run (without the "herdhop: " prefix); none when every
// flag can.
std::optional<std::string> CheckCommandLine(const CommandLine& cl);

}  // namespace app
