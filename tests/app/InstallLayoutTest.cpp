// Where a desktop install keeps its files: the preferences in $XDG_DATA_HOME/herdhop, the window's place and
// the log in $XDG_STATE_HOME/herdhop, and an earlier version's data directory, which held them all, moved to
// that layout on the first launch with nothing of the player's lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/RunHerdhop.h"
#include "tests/support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;
using app_tests::ReadFile;
using app_tests::RunHerdhop;

using test_support::ScopedEnv;

struct InstallLayoutFixture : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("herdhop-layout-" + std::to_string(::getpid()));
    fs::path home = root / "home";
    fs::path data = home / ".local/share/herdhop";
    fs::path state = home / ".local/state/herdhop";
    ScopedEnv homeEnv{"HOME", home.string()};
    ScopedEnv dataEnv{"XDG_DATA_HOME", std::nullopt};
    ScopedEnv stateEnv{"XDG_STATE_HOME", std::nullopt};
    InstallLayoutFixture() {
        fs::remove_all(root);
        fs::create_directories(data);
    }
    ~InstallLayoutFixture() override { fs::remove_all(root); }
};

TEST_F(InstallLayoutFixture, AnEarlierInstallMovesToTheNewPlacesAndKeepsEverything) {
    // Today's layout: everything in the data directory. A player with cups, a board, the sound off, a
    // window of their own size and a log of earlier launches.
    const std::string prefs =
        R"({"tutorial":1,"matchCount":7,"model_version":4,"sound":0,)"
        R"("user":"{\"name\":\"Ava\",\"gold\":0,\"diamond\":0,\"level\":1,\"exp\":0,\"cups\":40}",)"
        R"("leaderboard":"{\"users\":[{\"id\":\"self\",\"rank\":1,\"userName\":\"Ava\",\"cup\":40},)"
        R"({\"id\":\"fake12\",\"rank\":2,\"userName\":\"Bo\",\"cup\":3}]}"})";
    const std::string window = R"({"x":120,"y":64,"width":612,"height":1088})";
    std::ofstream(data / "prefs.json") << prefs << "\n";
    std::ofstream(data / "window.json") << window << "\n";
    std::ofstream(data / "herdhop.log") << "2026-12-24T10:00:00.000Z [info] App: an earlier launch\n";
    std::ofstream(data / "herdhop.log.1") << "2026-12-23T10:00:00.000Z [info] App: an older one\n";

    // Five seconds: past the countdown, when the race starts and reports to the analytics.
    auto r = RunHerdhop("--headless --seconds 5 --seed 3 --state -", {}, 120);
    ASSERT_EQ(r.status, 0);
    auto dump = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << r.out;
    EXPECT_EQ(dump["profile"]["cups"], 40);
    EXPECT_EQ(dump["profile"]["name"], "Ava");

    // The window's place and the log moved, word for word; the log goes on there and says what moved.
    EXPECT_EQ(ReadFile(state / "window.json"), window + "\n");
    EXPECT_EQ(ReadFile(state / "herdhop.log.1"), "2026-12-23T10:00:00.000Z [info] App: an older one\n");
    const std::string log = ReadFile(state / "herdhop.log");
    EXPECT_EQ(log.rfind("2026-12-24T10:00:00.000Z [info] App: an earlier launch\n", 0), 0u) << log;
    EXPECT_NE(log.find("moved window.json from " + data.string() + " to " + state.string()),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("moved herdhop.log from"), std::string::npos) << log;
    for (const char* gone : {"window.json", "herdhop.log", "herdhop.log.1"})
        EXPECT_FALSE(fs::exists(data / gone)) << gone << " stayed in the data directory";

    // The preferences stayed, and every cup and setting with them (the race started counts one match).
    auto stored = nlohmann::json::parse(ReadFile(data / "prefs.json"), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["sound"], 0);
    EXPECT_EQ(stored["tutorial"], 1);
    EXPECT_GE(stored["matchCount"].get<int>(), 7);
    EXPECT_EQ(nlohmann::json::parse(stored["user"].get<std::string>())["cups"], 40);
    auto board = nlohmann::json::parse(stored["leaderboard"].get<std::string>());
    EXPECT_EQ(board["users"][0]["cup"], 40);
    EXPECT_EQ(board["users"][1]["userName"], "Bo");
    EXPECT_TRUE(fs::exists(data / "analytics.jsonl")) << "analytics stay with the preferences";

    // The second launch has nothing left to move.
    ASSERT_EQ(RunHerdhop("--headless --frames 2", {}, 120).status, 0);
    EXPECT_EQ(ReadFile(state / "herdhop.log").find("moved", log.size()), std::string::npos);
    EXPECT_EQ(ReadFile(state / "window.json"), window + "\n") << "a headless run leaves the window's place";
}

TEST_F(InstallLayoutFixture, DevelopersTracesAreLeftOutOfThePlayersLogUntilAskedFor) {
    std::ofstream(data / "prefs.json") << R"({"tutorial":1})";
    // Two seconds into a race the field is placed, which traces every point it rejects.
    ASSERT_EQ(RunHerdhop("--headless --seconds 2 --seed 3", {}, 120).status, 0);
    std::string log = ReadFile(state / "herdhop.log");
    EXPECT_EQ(log.find("[debug]"), std::string::npos) << log;
    EXPECT_EQ(log.find("RandomCreater"), std::string::npos) << log;
    fs::remove(state / "herdhop.log");
    ASSERT_EQ(RunHerdhop("--headless --seconds 2 --seed 3 --log-level debug", {}, 120).status, 0);
    log = ReadFile(state / "herdhop.log");
    EXPECT_NE(log.find("[debug] RandomCreater: Test "), std::string::npos) << log;
    EXPECT_NE(log.find("[debug] PlatformController: Platform Size !"), std::string::npos) << log;
}

// With a window and no sound card (as on this test machine, where the check has teeth), the audio libraries
// stay quiet: every line on the terminal is the game's own.
TEST_F(InstallLayoutFixture, TheTerminalGetsOnlyTheGamesOwnLines) {
    std::ofstream(data / "prefs.json") << R"({"tutorial":1})";
    ScopedEnv drivers("ALSOFT_DRIVERS", std::nullopt);
    ScopedEnv level("ALSOFT_LOGLEVEL", std::nullopt);
    // The sanitizer build's leak checker lists its suppressions at exit: not the game's, and not a player's.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    ScopedEnv quietLeakCheck("LSAN_OPTIONS", std::string(lsan ? lsan : "") + ":print_suppressions=0");
    const fs::path err = root / "stderr.txt";
    ASSERT_EQ(RunHerdhop("--screenshot " + (root / "shot.png").string() + " --frames 3", err, 120).status, 0);
    std::istringstream lines(ReadFile(err));
    const std::regex ours(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[(debug|info|error)\] \w+: .*$)");
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_match(line, ours)) << line;
}

}  // namespace
