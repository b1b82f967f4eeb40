// The simulator's records and summary: report lines read back as written, damaged lines are refused with the
// member named, and the summary's figures come out right for a small set of races.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/SimulationReport.h"

namespace {

using app::RaceRecord;
using app::RiderRecord;

RiderRecord Rider(const char* name, bool bot, int place, bool finished, bool dead,
                  std::optional<double> time) {
    return {name, bot, place, finished, dead, time};
}

// Level `level`, `duration` s; the self player third in the line-up with `selfPlace`.
RaceRecord Race(int level, double duration, int selfPlace, bool selfFinished, int botsFinished, int deaths) {
    RaceRecord race;
    race.seed = 100 + static_cast<uint64_t>(level);
    race.level = level;
    race.duration = duration;
    std::vector<int> botPlaces;
    for (int p = 1; p <= 4; ++p)
        if (p != selfPlace) botPlaces.push_back(p);
    int b = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == 2) {
            race.riders.push_back(Rider("Self", false, selfPlace, selfFinished, false, duration));
            continue;
        }
        bool finished = b < botsFinished;
        bool dead = !finished && b - botsFinished < deaths;
        race.riders.push_back(Rider("Bot", true, botPlaces[b], finished, dead, duration / 2));
        ++b;
    }
    return race;
}

// The summary row whose first column is `label`, split at blanks.
std::vector<std::string> Row(const std::string& summary, const std::string& label) {
    std::istringstream lines(summary);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;)
            row.push_back(w);
        if (!row.empty() && row[0] == label) return row;
    }
    return {};
}

}  // namespace

TEST(SimulationReportTest, ALineReadsBackAsWrittenWithTimesToTheMillisecond) {
    RaceRecord race = Race(2, 47.123456, 1, true, 2, 1);
    race.riders[3].time.reset();  // placed by the cap
    std::string line = race.ToJson().dump();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.rfind("{\"seed\":102,\"level\":2,\"duration\":47.123,\"riders\":[{\"name\":\"Bot\",", 0),
              0u)
        << line;
    std::string error;
    auto back = RaceRecord::FromJson(line, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->ToJson().dump(), line);
    EXPECT_TRUE(back->Capped());
    EXPECT_FALSE(back->riders[3].time);
    EXPECT_FALSE(Race(1, 30, 2, true, 1, 0).Capped());
}

TEST(SimulationReportTest, DamagedLinesAreRefusedNamingWhatIsWrong) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {R"({"level":1,"duration":3,"riders":[]})", "missing \"seed\""},
        {R"({"seed":1,"level":"one","duration":3,"riders":[]})", "\"level\" is of the wrong kind"},
        {R"({"seed":1,"level":1,"duration":3,"riders":{}})", "\"riders\" is not a list"},
        {R"({"seed":1,"level":1,"duration":3,"riders":[{"name":"A","bot":true,"finished":false,"dead":true}]})",
         "missing \"place\""},
        {R"({"seed":1,"level":1,"duration":3,"riders":[7]})", "a rider is not an object"},
        // Numbers are never converted out of their range: a level of 1e300, a place of 3e12, a fraction, a
        // negative seed, a duration that could not be written again, a time below zero, leaps beyond 32 bits.
        {R"({"seed":1,"level":1e300,"duration":3,"riders":[]})", "\"level\" is of the wrong kind"},
        {R"({"seed":1,"level":1.5,"duration":3,"riders":[]})", "\"level\" is of the wrong kind"},
        {R"({"seed":-1,"level":1,"duration":3,"riders":[]})", "\"seed\" is of the wrong kind"},
        {R"({"seed":1,"level":1,"duration":1e308,"riders":[]})", "\"duration\" is of the wrong kind"},
        {R"({"seed":1,"level":1,"duration":3,"riders":[{"name":"A","bot":true,"place":3e12,"finished":false,"dead":true}]})",
         "\"place\" is of the wrong kind"},
        {R"({"seed":1,"level":1,"duration":3,"riders":[{"name":"A","bot":1,"place":1,"finished":false,"dead":true}]})",
         "\"bot\" is of the wrong kind"},
        {R"({"seed":1,"level":1,"duration":3,"riders":[{"name":"A","bot":true,"place":1,"finished":false,"dead":true,"time":-2}]})",
         "\"time\" is of the wrong kind"},
        {R"({"seed":1,"level":1,"duration":3,"riders":[{"name":"A","bot":true,"place":1,"finished":false,"dead":true,"leaps":99999999999}]})",
         "\"leaps\" is of the wrong kind"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(RaceRecord::FromJson(c.line, error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}

TEST(SimulationReportTest, SummaryGivesPerLevelAndOverallFigures) {
    app::SimulationReport report;
    // Level 1: durations 30, 50 and 90; the self player wins twice and dies once in fourth place.
    report.Add(Race(1, 90, 1, true, 3, 0));
    report.Add(Race(1, 30, 1, true, 0, 3));
    report.Add(Race(1, 50, 4, false, 1, 1));
    // Level 3: one race the cap closed.
    RaceRecord capped = Race(3, 180, 2, false, 0, 0);
    capped.riders[0].time.reset();
    report.Add(capped);
    std::ostringstream out;
    report.WriteSummary(out);
    std::string summary = out.str();

    std::vector<std::string> one = Row(summary, "1");
    ASSERT_EQ(one.size(), 14u) << summary;
    EXPECT_EQ(one[1], "3");          // races
    EXPECT_EQ(one[2], "50.0");       // median duration
    EXPECT_EQ(one[3], "40.0-70.0");  // middle half
    EXPECT_EQ(one[4], "30.0-90.0");  // shortest and longest
    EXPECT_EQ(one[5], "44%");        // bots finished: 4 of 9
    EXPECT_EQ(one[6], "67%");        // the self player finished 2 of 3
    EXPECT_EQ(one[7], "67/0/0/33%");
    EXPECT_EQ(one[8], "1.33");  // deaths per race: 4 in 3 races
    EXPECT_EQ(one[9], "0");     // none capped

    std::vector<std::string> three = Row(summary, "3");
    ASSERT_EQ(three.size(), 14u) << summary;
    EXPECT_EQ(three[1], "1");
    EXPECT_EQ(three[9], "1");
    EXPECT_EQ(three[12], "0%") << "nobody crossed the line in the capped race";
    EXPECT_EQ(one[12], "100%");

    std::vector<std::string> all = Row(summary, "all");
    ASSERT_EQ(all.size(), 14u) << summary;
    EXPECT_EQ(all[1], "4");
    EXPECT_EQ(all[9], "1");
    EXPECT_TRUE(Row(summary, "2").empty());  // a level not raced has no row
}

TEST(SimulationReportTest, TheSelfPlayerCountsAsStillInUntilItIsOutTwelveSecondsAfterTheStartOrLater) {
    app::SimulationReport report;
    struct Case {
        bool dead;
        double time;
    };
    for (const Case& c : {Case{false, 40}, Case{true, 8}, Case{true, 11.9}, Case{true, 12}, Case{true, 30}}) {
        RaceRecord race = Race(1, 40, 4, false, 0, 3);  // nobody crosses the line
        race.riders[2].dead = c.dead;
        race.riders[2].time = c.time;
        report.Add(race);
    }
    std::ostringstream out;
    report.WriteSummary(out);
    std::vector<std::string> one = Row(out.str(), "1");
    ASSERT_EQ(one.size(), 14u) << out.str();
    EXPECT_EQ(one[12], "0%");
    EXPECT_EQ(one[13], "60%") << out.str();
}

TEST(SimulationReportTest, WinsCountOnlyRacesTheSelfPlayerSurvivedAndLeapsAreAveragedPerRider) {
    app::SimulationReport report;
    RaceRecord won = Race(1, 40, 1, true, 2, 1), died = Race(1, 20, 4, false, 3, 0),
               second = Race(1, 45, 2, true, 3, 0);
    died.riders[2].dead = true;
    const int selfLeaps[] = {10, 1, 4};
    RaceRecord* races[] = {&won, &died, &second};
    for (int i = 0; i < 3; ++i) {
        for (RiderRecord& rider : races[i]->riders)
            rider.leaps = rider.bot ? 6 : selfLeaps[i];
        report.Add(*races[i]);
    }
    std::ostringstream out;
    report.WriteSummary(out);
    std::vector<std::string> one = Row(out.str(), "1");
    ASSERT_EQ(one.size(), 14u) << out.str();
    EXPECT_EQ(one[10], "50%");      // won one of the two races it lived through
    EXPECT_EQ(one[11], "5.0/6.0");  // self player and bots, per rider and race

    // The leaps go into the report's lines and come back; a line without them reads as none.
    std::string error;
    auto back = RaceRecord::FromJson(won.ToJson().dump(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->riders[2].leaps, 10);
    auto old = RaceRecord::FromJson(
        R"({"seed":1,"level":1,"duration":3,"riders":[{"name":"A","bot":true,"place":1,"finished":true,"dead":false}]})",
        error);
    ASSERT_TRUE(old) << error;
    EXPECT_EQ(old->riders[0].leaps, 0);
}

TEST(SimulationReportTest, LinesComeInTheOrderTheRacesWereAdded) {
    app::SimulationReport report;
    report.Add(Race(3, 60, 1, true, 1, 0));
    report.Add(Race(1, 60, 1, true, 1, 0));
    std::ostringstream out;
    report.WriteLines(out);
    std::istringstream lines(out.str());
    std::string first, second, rest;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_FALSE(std::getline(lines, rest));
    EXPECT_NE(first.find("\"level\":3"), std::string::npos);
    EXPECT_NE(second.find("\"level\":1"), std::string::npos);
}

// Leap counts near the largest int (a damaged or hostile worker line) stop the sums there instead of
// wrapping into undefined behaviour and a negative average.
TEST(SimulationReportTest, LeapSumsSaturateInsteadOfOverflowing) {
    app::SimulationReport report;
    for (int i = 0; i < 3; ++i) {
        RaceRecord race = Race(1, 40, 1, true, 2, 1);
        for (RiderRecord& rider : race.riders)
            rider.leaps = std::numeric_limits<int>::max();
        report.Add(race);
    }
    std::ostringstream out;
    report.WriteSummary(out);
    std::vector<std::string> one = Row(out.str(), "1");
    ASSERT_EQ(one.size(), 14u) << out.str();
    EXPECT_EQ(one[11].find('-'), std::string::npos) << one[11];
}
