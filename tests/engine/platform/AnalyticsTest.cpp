// The analytics reporter: the default drops reports, the JSON-lines sink appends one object a line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/JsonLinesAnalytics.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the process-wide analytics entry point and the file sink behind it against real files in
// a temporary folder. Tests either install a sink through SetSink and report through Get, or drive
// a sink directly, then read back analytics.jsonl line by line and parse each line as JSON.
struct AnalyticsFixture : ::testing::Test {
    test_support::TempFolder dir{"analytics"};
    // The sink outlives a test unless it is reset. This body runs before the member dir is
    // destroyed, so the default is back before the folder object goes.
    ~AnalyticsFixture() override { Analytics::SetSink(nullptr); }
    // A file that does not exist gives an empty vector, because getline fails on the unopened
    // stream.
    std::vector<std::string> Lines() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(AnalyticsFixture, WithoutASinkReportsAreDropped) {
    Analytics::Get().ReportGameStarted("1");
    Analytics::Get().ReportGameFinished(15);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(AnalyticsFixture, JsonLinesSinkAppendsOneObjectPerReport) {
    Analytics::SetSink(std::make_unique<JsonLinesAnalytics>(dir));
    Analytics::Get().ReportGameStarted("2");
    Analytics::Get().ReportGameFinished(10);
    // A second sink over the same directory (the next launch) appends.
    Analytics::SetSink(std::make_unique<JsonLinesAnalytics>(dir));
    // The quote and newline test the escaping: a raw newline would split this report in two,
    // giving four lines instead of three.
    Analytics::Get().ReportGameStarted("he said \"3\"\n");

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    auto started = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(started["event"], "gameStarted");
    EXPECT_EQ(started["level"], "2");
    EXPECT_TRUE(started["time"].is_string());
    EXPECT_EQ(started["time"].get<std::string>().back(), 'Z');
    auto finished = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(finished["event"], "gameFinished");
    EXPECT_EQ(finished["score"], 10);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["level"], "he said \"3\"\n") << "escaped, still one line";
}

TEST_F(AnalyticsFixture, AFullFileIsSetAsideAndANewOneBegins) {
    // A limit of three lines' worth: the fourth report finds the file full.
    fs::create_directories(dir / "probe");
    // Measures one line by writing it in a separate folder. Its score has one digit, like the
    // scores 0 to 4 below, so the limit does not depend on the score's width.
    JsonLinesAnalytics(dir / "probe").ReportGameFinished(0);
    JsonLinesAnalytics sink(dir, 3 * fs::file_size(dir / "probe/analytics.jsonl"));
    std::ofstream(dir / "analytics.jsonl.1") << "the oldest lines\n";
    // Scores 0, 1 and 2 fill the file, 3 finds it full and starts a new one, and 4 follows it
    // there.
    for (int score = 0; score < 5; ++score)
        sink.ReportGameFinished(score);

    auto lines = Lines();
    std::ifstream older(dir / "analytics.jsonl.1");
    std::vector<int> olderScores;
    for (std::string text; std::getline(older, text);)
        olderScores.push_back(nlohmann::json::parse(text)["score"].get<int>());
    // The text put in analytics.jsonl.1 beforehand must be gone; had it been kept, parsing it as
    // JSON would have thrown above.
    EXPECT_EQ(olderScores, (std::vector<int>{0, 1, 2})) << "the full file replaced the one before";
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["score"], 3);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["score"], 4);
}

TEST_F(AnalyticsFixture, ALinkWhereTheFileShouldBeIsMovedAsideNotWrittenThrough) {
    std::ofstream(dir / "outside.json") << "{}";
    fs::create_symlink(dir / "outside.json", dir / "analytics.jsonl");
    LogCapture log;
    JsonLinesAnalytics(dir).ReportGameFinished(5);
    std::ifstream outside(dir / "outside.json");
    std::string text;
    std::getline(outside, text);
    // Unchanged content shows the report did not follow the link; the single line counted next is
    // in a new file at the usual name.
    EXPECT_EQ(text, "{}");
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(log.HasError("moved aside as analytics.jsonl.aside-")) << log.Text();
}

TEST_F(AnalyticsFixture, UnwritableFileIsLoggedNotThrown) {
    // The folder is never created, so the file cannot be opened. An exception from the report
    // would fail the test, and the log must name the file.
    JsonLinesAnalytics sink(dir / "missing");
    LogCapture log;
    sink.ReportGameFinished(5);
    EXPECT_TRUE(log.HasError("analytics.jsonl"));
}

}  // namespace
