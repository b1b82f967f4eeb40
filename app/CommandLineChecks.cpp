/*
 * Tests a parsed command line and gives back either nothing or the text of one complaint. The
 * tests run in a fixed order and the first that fails returns, so a second bad flag is reported
 * only once the first is put right. The plain number tests come first; the input script, which
 * needs a look at the disk, comes last.
 */
#include "app/CommandLineChecks.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "game/LevelManager.h"

namespace app {
namespace {

// %g drops trailing zeros, so a bad 0.50 is reported as 0.5, and nan or inf print as words.
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::optional<std::string> CheckInputScript(const std::string& path) {
    if (path.empty()) return std::nullopt;
    namespace fs = std::filesystem;
    // With an error code the filesystem calls report a failure through ec instead of throwing.
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return "--input " + path + ": no such file";
    if (!fs::is_regular_file(status)) return "--input " + path + ": not a regular file (give a script file)";
    auto size = fs::file_size(path, ec);
    if (ec) return "--input " + path + ": cannot be read (" + ec.message() + ")";
    // The limit itself passes: 4 << 20 is 4194304 bytes, and 4194305 is refused.
    if (size > static_cast<std::uintmax_t>(kMaxInputScriptBytes))
        return "--input " + path + ": " + std::to_string(size) + " bytes, more than an input script's " +
               std::to_string(kMaxInputScriptBytes) + " bytes";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckCommandLine(const CommandLine& cl) {
    using Dustvane::Script::LevelManager;
    if (cl.simulate < 0 || cl.simulate > kMaxSimulatedRaces)
        return "--simulate " + std::to_string(cl.simulate) + ": give the number of races, 1 to " +
               std::to_string(kMaxSimulatedRaces);
    if (cl.jobs < 0)
        return "--jobs " + std::to_string(cl.jobs) + ": give the number of worker processes, at least 1";
    // 0 is the value when no level was given, so it passes although the message counts from 1.
    if (cl.level < 0 || cl.level > LevelManager::kLevelCount)
        return "--level " + std::to_string(cl.level) + ": there is no such level (the levels are 1 to " +
               std::to_string(LevelManager::kLevelCount) + ")";
    // A frame longer than a second is no frame; nan or infinity would never add up to the limit.
    if (!std::isfinite(cl.fixedDt) || cl.fixedDt <= 0 || cl.fixedDt > 1)
        return "--fixed-dt " + Number(cl.fixedDt) + ": give the frame time in seconds, above 0 and at most 1";
    // Not given, either is -1: no limit. Given, it is a limit: 0 or more (a negative one would be none).
    if (cl.secondsGiven && !(std::isfinite(cl.seconds) && cl.seconds >= 0))
        return "--seconds " + Number(cl.seconds) + ": give a finite number of seconds, 0 or more";
    if (cl.framesGiven && cl.frames < 0)
        return "--frames " + std::to_string(cl.frames) + ": give a number of frames, 0 or more";
    // This needs no "given" flag as the two limits above do: the default of 120 passes.
    if (!std::isfinite(cl.raceCap) || cl.raceCap <= 0)
        return "--race-cap " + Number(cl.raceCap) + ": give a finite number of seconds above 0";
    return CheckInputScript(cl.input);
}

}  // namespace app
