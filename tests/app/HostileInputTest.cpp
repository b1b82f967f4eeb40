// The binary given what a careless or hostile user gives it: flags it cannot run, files that are not what
// they claim, names that are not UTF-8. Each run is killed after a while, so a hang fails instead of
// stalling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/RunHerdhop.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using app_tests::RunHerdhop;
using app_tests::RunResult;

constexpr int kKillAfter = 60;

fs::path Scratch(const std::string& name) {
    fs::path dir = test_support::ProcessTempFolder().path() /
                   ("herdhop-hostile-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A copy of the build's assets (font and sounds included) where a test can spoil one file.
fs::path CopyOfAssets(const fs::path& scratch) {
    fs::path assets = scratch / "assets";
    fs::copy(fs::path(HERDHOP_BINARY).parent_path().parent_path() / "assets", assets,
             fs::copy_options::recursive);
    return assets;
}

// A data directory whose player has done the tutorial, so the game goes straight to a race with bots.
fs::path RacingDataDir(const fs::path& scratch) {
    fs::path data = scratch / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"tutorial":1})";
    return data;
}

}  // namespace

TEST(HostileInputTest, FlagsTheFrameLoopCannotRunAreRefusedWithAMessage) {
    fs::path scratch = Scratch("flags");
    const std::string base = "--headless --data-dir " + (scratch / "data").string() + " ";
    struct Case {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {"--fixed-dt nan --frames 5", 2, "--fixed-dt"},
        {"--fixed-dt 1e30 --frames 5", 2, "--fixed-dt"},
        {"--seconds nan", 2, "--seconds"},
        {"--seconds inf", 2, "--seconds"},
        {"--input /dev/zero --frames 5", 2, "--input /dev/zero"},
        {"--input " + scratch.string() + " --frames 5", 2, "not a regular file"},
        {"--input " + (scratch / "none.txt").string() + " --frames 5", 2, "no such file"},
        {"--frames 2 --state /dev/full", 1, "/dev/full"},
        // A limit given is a limit: a negative one would run for ever.
        {"--seconds -1", 2, "--seconds -1"},
        {"--frames -5", 2, "--frames -5"},
        // Output asked for and not written fails the run.
        {"--frames 2 --screenshot " + (scratch / "missing" / "shot.png").string(), 1, "missing/shot.png"},
        {"--frames 2 --screenshot /dev/full", 1, "/dev/full"},
        {"--simulate 1 --jobs 1 --race-cap 1 --report /dev/full", 1, "cannot write the report /dev/full"},
    };
    for (const Case& c : cases) {
        RunResult r = RunHerdhop(base + c.args, scratch / "stderr.txt", kKillAfter);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    fs::remove_all(scratch);
}

// Bot names come from usernames.txt as it is: bytes that are not UTF-8, a last line without its line end.
TEST(HostileInputTest, BotNamesThatAreNotUtf8StillGiveAStateDumpAndSimulatedRaces) {
    fs::path scratch = Scratch("names");
    fs::path assets = CopyOfAssets(scratch);
    std::string names;
    for (int i = 0; i < 40; ++i)
        names += "Rider" + std::to_string(i) + "\xff\xfe\n";
    names += "Last\xc3";  // a cut two-byte sequence, and no final line end
    std::ofstream(assets / "usernames.txt", std::ios::binary) << names;
    // The runs inherit the assets root from this process.
    ::setenv("HERDHOP_ASSETS", assets.string().c_str(), 1);

    RunResult state =
        RunHerdhop("--headless --seed 5 --seconds 2 --state - --data-dir " + RacingDataDir(scratch).string(),
                   scratch / "stderr.txt", kKillAfter);
    EXPECT_EQ(state.status, 0) << state.err;
    auto dump = nlohmann::json::parse(state.out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << state.out;
    ASSERT_TRUE(dump["riders"].is_array()) << dump;
    int botsNamedFromTheFile = 0;
    for (const auto& rider : dump["riders"])
        if (rider["name"].get<std::string>().rfind("Rider", 0) == 0) ++botsNamedFromTheFile;
    EXPECT_EQ(botsNamedFromTheFile, 3) << dump["riders"];

    RunResult simulated = RunHerdhop("--simulate 2 --jobs 2 --seed 3 --race-cap 2 --report - --data-dir " +
                                         (scratch / "simulated").string(),
                                     scratch / "stderr.txt", kKillAfter);
    ::unsetenv("HERDHOP_ASSETS");
    EXPECT_EQ(simulated.status, 0) << simulated.err;
    int races = 0;
    for (size_t at = 0; (at = simulated.out.find('\n', at)) != std::string::npos; ++at)
        ++races;
    EXPECT_EQ(races, 2) << simulated.out << simulated.err;
    fs::remove_all(scratch);
}
