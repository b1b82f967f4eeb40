// A seeded race does not depend on the frame rate: a phone that draws 3 frames a second plays the race a
// desktop draws at 120, step for step, and the simulator gives the same report at any frame time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/RunHerdhop.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using app_tests::ReadFile;
using app_tests::RunResult;

// A folder of the test's own, gone when the test ends.
struct Scratch {
    fs::path dir;
    explicit Scratch(const std::string& name)
        : dir(test_support::ProcessTempFolder().path() /
              ("herdhop-frame-rate-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
};

std::string FrameTime(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", seconds);
    return text;
}

// 40 s of a seeded race on autopilot (a few deaths and leaps by then), played at `frameSeconds` a frame: the
// game clock and every rider's state at the end.
nlohmann::json RaceAt(double frameSeconds, const fs::path& scratch) {
    const fs::path data = scratch / ("race-" + FrameTime(frameSeconds));
    fs::create_directories(data);
    // A race after the gentle first ones: on this seed a rider dies in it.
    std::ofstream(data / "prefs.json") << "{\"tutorial\":1,\"matchCount\":3}\n";
    RunResult r =
        app_tests::RunHerdhop("--headless --autopilot --seed 5 --level 1 --seconds 40 --fixed-dt " +
                                  FrameTime(frameSeconds) + " --state - --data-dir " + data.string(),
                              {}, 300);
    EXPECT_EQ(r.status, 0) << "at " << frameSeconds << " s a frame";
    auto state = nlohmann::json::parse(r.out, nullptr, false);
    if (state.is_discarded()) return nullptr;
    return {{"time", state["time"]}, {"riders", state["riders"]}};
}

}  // namespace

TEST(FrameRateTest, ASeededRaceIsTheSameAtAnyFrameRate) {
    Scratch scratch("race");
    const nlohmann::json reference = RaceAt(1.0 / 60.0, scratch.dir);
    ASSERT_TRUE(reference.is_object());
    ASSERT_NEAR(reference["time"].get<double>(), 40.0, 1e-3);
    int dead = 0;
    for (const auto& rider : reference["riders"])
        dead += rider["alive"].get<bool>() ? 0 : 1;
    ASSERT_GT(dead, 0) << "the race is long enough to see a death: " << reference;

    // 3 fps (a struggling phone), 15, 30 and 120.
    for (double frameSeconds : {1.0 / 3.0, 1.0 / 15.0, 1.0 / 30.0, 1.0 / 120.0}) {
        SCOPED_TRACE("frame time " + FrameTime(frameSeconds));
        EXPECT_EQ(RaceAt(frameSeconds, scratch.dir), reference);
    }
}

TEST(FrameRateTest, TheSimulatorGivesTheSameReportAtAnyFrameTime) {
    Scratch scratch("simulate");
    const std::string races = "--simulate 3 --seed 11 --jobs 3 --report ";
    RunResult plain = app_tests::RunHerdhop(races + (scratch.dir / "plain.jsonl").string(), {}, 300);
    ASSERT_EQ(plain.status, 0);
    RunResult slow =
        app_tests::RunHerdhop("--fixed-dt 0.25 " + races + (scratch.dir / "slow.jsonl").string(), {}, 300);
    ASSERT_EQ(slow.status, 0);
    const std::string report = ReadFile(scratch.dir / "plain.jsonl");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(ReadFile(scratch.dir / "slow.jsonl"), report);
}
