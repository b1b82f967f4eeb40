// The simulator as a designer runs it: short races (a cap of a few seconds keeps the test quick), the same
// report whatever the number of workers, every rider placed, and bad flags refused with a message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/RunHerdhop.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using app_tests::ReadFile;
using app_tests::RunResult;

fs::path Scratch(const std::string& name) {
    fs::path dir = test_support::ProcessTempFolder().path() /
                   ("herdhop-simulate-test-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs herdhop with `args`; stdout and stderr are kept apart.
RunResult RunHerdhop(const std::string& args, const fs::path& scratch) {
    return app_tests::RunHerdhop(args, scratch / "stderr.txt");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every rider of the race has a place of its own among 1 to 4.
void ExpectEveryRiderPlaced(const nlohmann::json& race) {
    ASSERT_TRUE(race["riders"].is_array()) << race;
    ASSERT_EQ(race["riders"].size(), 4u) << race;
    std::set<int> places;
    for (const auto& rider : race["riders"]) {
        ASSERT_TRUE(rider["place"].is_number_integer()) << race;
        places.insert(rider["place"].get<int>());
    }
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4})) << race;
}

}  // namespace

TEST(SimulateTest, SameSeedGivesTheSameReportWithOneWorkerOrThree) {
    fs::path scratch = Scratch("jobs");
    const std::string races = "--simulate 3 --seed 7 --race-cap 2 ";
    RunResult one = RunHerdhop(races + "--jobs 1 --report " + (scratch / "one.jsonl").string(), scratch);
    ASSERT_EQ(one.status, 0) << one.err;
    RunResult three = RunHerdhop(races + "--jobs 3 --report " + (scratch / "three.jsonl").string(), scratch);
    ASSERT_EQ(three.status, 0) << three.err;
    std::string report = ReadFile(scratch / "one.jsonl");
    EXPECT_EQ(report, ReadFile(scratch / "three.jsonl"));

    std::vector<std::string> lines = Lines(report);
    ASSERT_EQ(lines.size(), 3u) << report;
    std::set<uint64_t> seeds;
    for (const std::string& line : lines) {
        auto race = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(race.is_discarded()) << line;
        seeds.insert(race["seed"].get<uint64_t>());
        EXPECT_GE(race["level"].get<int>(), 1);
        EXPECT_LE(race["level"].get<int>(), 3);
        EXPECT_LE(race["duration"].get<double>(), 2.0 + 1e-3) << line;
        ExpectEveryRiderPlaced(race);
        // Line-up order: bot, bot, the self player, bot.
        EXPECT_FALSE(race["riders"][2]["bot"].get<bool>());
        EXPECT_TRUE(race["riders"][0]["bot"].get<bool>());
    }
    EXPECT_EQ(seeds.size(), 3u) << "each race has a seed of its own";
    // The summary goes to stdout when the report goes to a file.
    EXPECT_NE(one.out.find("level  races"), std::string::npos) << one.out;
}

TEST(SimulateTest, ReportOnStdoutIsPureJsonLinesAndTheLevelIsForced) {
    fs::path scratch = Scratch("stdout");
    RunResult r = RunHerdhop("--simulate 2 --seed 3 --race-cap 2 --jobs 2 --level 2 --report -", scratch);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    for (const std::string& line : lines) {
        auto race = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(race.is_discarded()) << line;
        EXPECT_EQ(race["level"], 2);
        ExpectEveryRiderPlaced(race);
        // Two seconds in, nobody has reached the finish: riders still racing are placed by progress and
        // have no time of their own.
        for (const auto& rider : race["riders"])
            EXPECT_FALSE(rider["finished"].get<bool>()) << line;
    }
    // The summary went to stderr instead.
    EXPECT_NE(r.err.find("level  races"), std::string::npos) << r.err;
}

TEST(SimulateTest, BadFlagsAreRefusedWithAMessage) {
    fs::path scratch = Scratch("bad");
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--simulate 1 --level 4", "--level 4"},
        {"--simulate 1 --level -1", "--level -1"},
        {"--simulate -3", "--simulate -3"},
        {"--simulate 1 --jobs -2", "--jobs -2"},
        // Each race keeps its worker's result in memory until the summary: a count nobody can wait for
        // would only run out of memory.
        {"--simulate 2147483647", "--simulate 2147483647"},
        {"--simulate 1 --race-cap nan", "--race-cap"},
    };
    for (const Case& c : cases) {
        RunResult r = RunHerdhop(c.args, scratch);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

// A designer's --data-dir keeps what was there: each run writes into a folder of its own.
TEST(SimulateTest, EachRunWithADataDirectoryWritesAFreshFolderAndRemovesNothing) {
    fs::path scratch = Scratch("data-dir");
    fs::path data = scratch / "designer";
    fs::create_directories(data / "simulation");
    std::ofstream(data / "simulation" / "notes.txt") << "my notes\n";
    for (int run = 0; run < 2; ++run) {
        RunResult r = RunHerdhop("--simulate 1 --seed 4 --race-cap 2 --data-dir " + data.string(), scratch);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find((data / "simulation-").string()), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadFile(data / "simulation" / "notes.txt"), "my notes\n");
    int runs = 0;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("simulation-", 0) == 0) {
            ++runs;
            EXPECT_TRUE(fs::exists(entry.path() / "race-0000" / "prefs.json")) << entry.path();
        }
    EXPECT_EQ(runs, 2);
    fs::remove_all(scratch);
}

TEST(SimulateTest, ThePlayerStyleReachesEveryWorkerAndChangesHowTheSelfPlayerRaces) {
    fs::path scratch = Scratch("player");
    // The self player's leaps in each of the same three seeded races, in a scripted style.
    auto selfLeaps = [&](const std::string& style) {
        RunResult r = RunHerdhop(
            "--simulate 3 --seed 5 --race-cap 15 --jobs 3 --level 1 --player " + style + " --report -",
            scratch);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("the self player " + style), std::string::npos) << r.err;
        std::vector<int> leaps;
        for (const std::string& line : Lines(r.out)) {
            auto race = nlohmann::json::parse(line, nullptr, false);
            EXPECT_TRUE(race.is_object()) << line;
            if (race.is_object()) leaps.push_back(race["riders"][2]["leaps"].get<int>());
        }
        EXPECT_EQ(leaps.size(), 3u) << r.out;
        return leaps;
    };
    const std::vector<int> cautious = selfLeaps("cautious"), skilled = selfLeaps("skilled");
    // The same races with another brain on the self player: its leaps are not the same. (How the two styles
    // differ is pinned by the bots' scene tests; the win rates they reach are measured, not tested.)
    EXPECT_NE(cautious, skilled);
    for (int n : cautious)
        EXPECT_GT(n, 0) << "even a cautious player leaps when its animal turns wild";
}

TEST(SimulateTest, AnIdlePlayerInTheFirstRaceAfterTheTutorialIsStillRidingTwelveSecondsAfterTheStart) {
    fs::path scratch = Scratch("idle");
    // Races the cap ends at 13 s: a player who touches nothing gets a calm animal and a clear track there.
    RunResult r = RunHerdhop(
        "--simulate 3 --seed 5 --race-cap 13 --jobs 3 --level 2 --player idle --races-played 0 --report -",
        scratch);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("0 races played before"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("crossed self 12s"), std::string::npos) << r.err;
    int races = 0;
    for (const std::string& line : Lines(r.out)) {
        auto race = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(race.is_object()) << line;
        ++races;
        const auto& self = race["riders"][2];
        EXPECT_EQ(self["leaps"], 0) << line;
        EXPECT_FALSE(self["dead"].get<bool>()) << line;
    }
    EXPECT_EQ(races, 3) << r.out;
    fs::remove_all(scratch);
}
