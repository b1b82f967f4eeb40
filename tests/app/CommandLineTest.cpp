// The herdhop binary as a tool or a test harness runs it: flags, exit codes and the --state dump.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs herdhop with `args` (shell-quoted by the caller), stdout captured, stderr dropped.
RunResult RunHerdhop(const std::string& args) {
    std::string cmd = std::string(HERDHOP_BINARY) + " " + args + " 2>/dev/null";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        r.out.append(buf.data(), n);
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::string FreshDataDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("herdhop-cli-" + std::string(name));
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

TEST(CommandLineTest, BadFlagsFailWithAMessageAndHelpSucceeds) {
    EXPECT_NE(RunHerdhop("--no-such-flag").status, 0);
    EXPECT_NE(RunHerdhop("--frames 3 --seconds 2").status, 0);  // the two limits exclude each other
    EXPECT_NE(RunHerdhop("--demo nosuchdemo --headless --frames 1").status, 0);
    RunResult help = RunHerdhop("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag :
         {"--data-dir", "--seed", "--headless", "--fixed-dt", "--frames", "--seconds", "--input",
          "--autopilot", "--simulate", "--jobs", "--report", "--screenshot", "--demo", "--state"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    // A development build (the test build is one) names the developer tools' keys.
    for (const char* key :
         {"F2  open or close the steering tuning panel", "F3  open or close the developer overlay"})
        EXPECT_NE(help.out.find(key), std::string::npos) << key;
}
