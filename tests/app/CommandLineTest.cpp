// The herdhop binary as a tool or a test harness runs it: flags, exit codes and the --state dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/RunHerdhop.h"
#include "tests/support/TempFolder.h"

namespace {

using app_tests::RunHerdhop;
using app_tests::RunResult;

std::string FreshDataDir(const char* name) {
    auto dir = test_support::ProcessTempFolder().path() /
               ("herdhop-cli-" + std::to_string(::getpid()) + "-" + std::string(name));
    std::filesystem::remove_all(dir);
    return dir.string();
}

}  // namespace

TEST(CommandLineTest, StateAfterExactlyThirtyFramesOfASixtiethOfASecond) {
    RunResult r = RunHerdhop("--headless --frames 30 --state - --data-dir " + FreshDataDir("state"));
    ASSERT_EQ(r.status, 0);
    auto state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << r.out;
    EXPECT_EQ(state["frame"], 30);
    EXPECT_NEAR(state["realtime"].get<double>(), 0.5, 1e-4);
    EXPECT_NEAR(state["time"].get<double>(), 0.5, 1e-4);
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_TRUE(state["scenes"].is_array());
    EXPECT_TRUE(state["render"].contains("drawCalls"));
}

TEST(CommandLineTest, SecondsAndFixedDtSetTheFrameCount) {
    RunResult r =
        RunHerdhop("--headless --seconds 1 --fixed-dt 0.05 --state - --data-dir " + FreshDataDir("seconds"));
    ASSERT_EQ(r.status, 0);
    auto state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["frame"], 20);
}

TEST(CommandLineTest, ARunLimitedInSecondsEndsWhileTheGameWaitsAtItsPause) {
    // Into a race, paused by Escape at 2 s: the paused frames count towards the limit, so the run ends.
    std::string dir = FreshDataDir("paused-seconds");
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/prefs.json") << R"({"tutorial": 1})";
    std::ofstream(dir + "/input.txt") << "2.0 key Escape\n";
    RunResult r = RunHerdhop("--headless --seconds 4 --fixed-dt 0.05 --state - --data-dir " + dir +
                                 " --input " + dir + "/input.txt",
                             {}, 120);
    ASSERT_EQ(r.status, 0) << "the run did not end (137: killed)";
    auto state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << r.out;
    EXPECT_EQ(state["frame"], 80);
    EXPECT_LT(state["realtime"].get<double>(), 2.5) << "the game never paused";
}

TEST(CommandLineTest, BadFlagsFailWithAMessageAndHelpSucceeds) {
    EXPECT_NE(RunHerdhop("--no-such-flag").status, 0);
    EXPECT_NE(RunHerdhop("--frames 3 --seconds 2").status, 0);  // the two limits exclude each other
    EXPECT_NE(RunHerdhop("--demo nosuchdemo --headless --frames 1").status, 0);
    EXPECT_NE(RunHerdhop("--fullscreen --windowed --headless --frames 1").status, 0);
    EXPECT_NE(RunHerdhop("--log-level chatty --headless --frames 1").status, 0);
    RunResult help = RunHerdhop("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--data-dir", "--seed", "--headless", "--fixed-dt", "--frames", "--seconds",
                             "--input", "--autopilot", "--simulate", "--jobs", "--report", "--screenshot",
                             "--demo", "--state", "--fullscreen", "--windowed", "--log-level"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    // The controls: the pointer's gestures, their keys and a gamepad's buttons.
    for (const char* control : {"Left, Right", "Space", "left stick", "Tab, Shift+Tab", "Return", "Escape"})
        EXPECT_NE(help.out.find(control), std::string::npos) << control;
    // A development build (the test build is one) names the developer tools' keys.
    for (const char* key :
         {"F2  open or close the steering tuning panel", "F3  open or close the developer overlay"})
        EXPECT_NE(help.out.find(key), std::string::npos) << key;
}

// The first run through the binary: policy, name, the tutorial's gestures from a script, and --state at the
// stopped moment over the bird, after the reload into a race, and on the next launch.
TEST(CommandLineTest, TheFirstRunPlaysTheTutorialFromAScriptAndTheNextLaunchRaces) {
    std::string dir = FreshDataDir("first-run");
    std::filesystem::create_directories(dir);
    std::string script = dir + "/first-run.txt";
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "1.0 click Canvas/Popups/PolicyPopup/Card/Accept\n"
        "3.5 click Canvas/Panels/NamePanel/Card/Confirm\n"
        "6.0 press 540 900\n"
        "9.0 release\n"
        "14.0 press 540 900\n"
        "14.2 release\n",
        f);
    std::fclose(f);
    std::string run = "--headless --seed 3 --input " + script + " --state - --data-dir " + dir;

    RunResult over = RunHerdhop(run + "-stop --seconds 13");
    ASSERT_EQ(over.status, 0);
    auto state = nlohmann::json::parse(over.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << over.out;
    EXPECT_EQ(state["tutorial"]["status"], "Jump");
    EXPECT_EQ(state["timeScale"], 0.0);
    EXPECT_EQ(state["scenes"], nlohmann::json::array({0, 2}));

    RunResult raced = RunHerdhop(run + " --seconds 26");
    ASSERT_EQ(raced.status, 0);
    state = nlohmann::json::parse(raced.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << raced.out;
    EXPECT_EQ(state["tutorial"]["status"], "None");
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_EQ(state["scenes"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(state["game"]["isTutorialState"], false);
    EXPECT_EQ(state["prefs"]["tutorial"], 1);

    RunResult next = RunHerdhop("--headless --seconds 1 --state - --data-dir " + dir);
    ASSERT_EQ(next.status, 0);
    state = nlohmann::json::parse(next.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << next.out;
    EXPECT_FALSE(state.contains("tutorial"));
    EXPECT_EQ(state["scenes"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(state["panels"]["active"], "Game");
    EXPECT_EQ(state["popups"]["shown"], nlohmann::json::array());
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(dir + "-stop");
}

// A whole race played with keys only, as a keyboard player would: Space held down arms and holds on, let go
// it leaps, held again it lands on the marked animal. On this seed the rhythm below (a leap every 2.4 s, each
// one 2.1 s long) carries the player across the line; a change to the levels or the tuning may call for
// another seed or rhythm.
TEST(CommandLineTest, AScriptedRaceWithKeysOnlyReachesTheFinish) {
    std::string dir = FreshDataDir("keys-race");
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir + "/prefs.json") << R"({"tutorial": 1})";
        std::ofstream keys(dir + "/keys.txt");
        keys << "4.50 keydown Space\n";
        for (double t = 6.3; t < 70; t += 2.4)
            keys << t << " keyup Space\n" << t + 0.25 << " keydown Space\n";
    }
    RunResult r = RunHerdhop("--headless --seed 5 --seconds 70 --state - --input " + dir +
                             "/keys.txt --data-dir " + dir);
    ASSERT_EQ(r.status, 0);
    auto state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << r.out;
    nlohmann::json self;
    for (const auto& rider : state["riders"])
        if (!rider["bot"].get<bool>()) self = rider;
    ASSERT_FALSE(self.is_null()) << r.out;
    EXPECT_TRUE(self["finished"].get<bool>()) << self.dump();
    EXPECT_TRUE(self["alive"].get<bool>()) << self.dump();
    EXPECT_GE(self["place"].get<int>(), 1);
    EXPECT_GE(self["landings"].get<int>(), 10) << "the keys leapt and landed all the way";
    EXPECT_EQ(state["panels"]["active"], "Finish");
    std::filesystem::remove_all(dir);
}
