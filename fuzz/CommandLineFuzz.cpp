// The command line as a user (or a script gone wrong) types it: the input is split at NUL bytes into
// arguments. Parsing and checking never throw, and a command line that passes both gives values the frame
// loop and the simulator can run: a finite frame time of at most a second, a finite time limit, a race
// count and a level in range.

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "app/CommandLine.h"
#include "app/CommandLineChecks.h"
#include "fuzz/FuzzSupport.h"
#include "game/LevelManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // --help and refusals print; millions of them would only fill the terminal.
    static const bool silenced = [] {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        return true;
    }();
    (void)silenced;
    std::vector<std::string> words{"herdhop"};
    std::string word;
    for (size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    app::CommandLine cl;
    std::optional<int> exit;
    fuzz::NoThrow("parsing the command line",
                  [&] { exit = app::ParseCommandLine(static_cast<int>(words.size()), argv.data(), cl); });
    if (exit) return 0;
    std::optional<std::string> refused;
    fuzz::NoThrow("checking the command line", [&] { refused = app::CheckCommandLine(cl); });
    if (refused) return 0;
    FUZZ_CHECK(std::isfinite(cl.fixedDt) && cl.fixedDt > 0 && cl.fixedDt <= 1,
               "the frame time can be stepped");
    FUZZ_CHECK(cl.seconds == -1 || (std::isfinite(cl.seconds) && cl.seconds >= 0),
               "the time limit is finite");
    FUZZ_CHECK(std::isfinite(cl.raceCap) && cl.raceCap > 0, "the race cap is finite");
    FUZZ_CHECK(cl.simulate >= 0 && cl.simulate <= app::kMaxSimulatedRaces, "the race count is bounded");
    FUZZ_CHECK(cl.jobs >= 0, "the worker count is not negative");
    FUZZ_CHECK(cl.level >= 0 && cl.level <= Dustvane::Script::LevelManager::kLevelCount, "the level exists");
    return 0;
}
