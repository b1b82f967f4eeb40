// The log file: every line carries a time stamp, and the file is capped: past the limit it becomes the ".1"
// file and a new one begins, so the latest lines are always kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/files/StorageNotices.h"
#include "engine/log/Log.h"
#include "tests/support/TempFolder.h"

using engine::Log;

namespace {

// Drives the static Log through real files in temporary folders and reads them back as text to
// check size limits, line format, link handling and level filtering. The tests follow one order:
// set quiet, open a file, log, call OpenFile with an empty path, and only then read. Quiet mode,
// the open file and the level belong to Log itself rather than to a test, so each test puts back
// what it changed. Read gives an empty string for a file that can't be opened, so a missing log
// fails an expectation instead of throwing.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(Log, FileLinesCarryATimeStampAndTheFileIsCapped) {
    test_support::TempFolder dir("log");
    const auto file = dir / "herdhop.log";
    Log::SetQuiet(true);
    Log::OpenFile(file.string());
    // 1.3 MB of lines: past the 1 MiB cap.
    const std::string words(70, 'w');
    for (int i = 0; i < 12000; ++i)
        Log::Info("Test", words);
    Log::Error("Test", "the last line");
    Log::OpenFile("");
    Log::SetQuiet(false);

    const std::string latest = Read(file);
    const std::string older = Read(dir / "herdhop.log.1");
    EXPECT_LE(latest.size(), 1024u * 1024 + 200) << "at most the limit and one line";
    EXPECT_GE(older.size(), 1024u * 1024);
    EXPECT_LT(latest.size(), 1024u * 1024 / 2) << "the newer file holds what came after the cap";
    EXPECT_NE(latest.find("[error] Test: the last line"), std::string::npos) << "the latest lines are kept";
    EXPECT_FALSE(std::filesystem::exists(dir / "herdhop.log.2")) << "one older file only";
    const std::regex stamped(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[(info|error)\] Test: .*$)");
    // Joining newest first is fine, as each line is matched alone.
    std::istringstream lines(latest + older);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    // 12000 info lines and one error make 12001, so losing a single line at the switch fails here.
    EXPECT_GT(count, 12000);
}

// A link (or a FIFO) where the log should be is moved aside: the log never writes into another file.
TEST(Log, ALinkWhereTheLogShouldBeIsMovedAsideNotWrittenThrough) {
    test_support::TempFolder dir("log");
    const auto outside = dir / "outside.json";
    std::ofstream(outside) << "{}";
    const auto file = dir / "herdhop.log";
    std::filesystem::create_symlink(outside, file);
    engine::StorageNotices::Reset();
    // Must exist before OpenFile, which is where the link is found and reported.
    engine::LogCapture capture;
    Log::SetQuiet(true);
    Log::OpenFile(file.string());
    Log::Info("Test", "a line of our own");
    Log::OpenFile("");
    Log::SetQuiet(false);

    EXPECT_EQ(Read(outside), "{}");
    // symlink_status looks at the path itself; status would follow a link left in place and pass
    // on its target.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    EXPECT_NE(Read(file).find("a line of our own"), std::string::npos);
    EXPECT_TRUE(capture.HasError("moved aside as herdhop.log.aside-")) << capture.Text();
    EXPECT_EQ(engine::StorageNotices::All().size(), 1u) << "the player is told";
    engine::StorageNotices::Reset();
}

TEST(Log, DevelopersTracesStayOutOfThePlayersLogUnlessAskedFor) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("herdhop-log-level-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "herdhop.log";
    Log::SetQuiet(true);
    Log::OpenFile(file.string());
    engine::LogCapture heard;
    Log::Debug("Trace", "hidden by default");
    Log::Info("Game", "kept by default");
    Log::SetLevel(engine::LogLevel::Debug);
    Log::Debug("Trace", "kept at debug");
    Log::SetLevel(engine::LogLevel::Error);
    Log::Info("Game", "hidden at error");
    Log::Error("Game", "kept at error");
    Log::SetLevel(engine::LogLevel::Info);
    Log::OpenFile("");
    Log::SetQuiet(false);

    const std::string text = Read(file);
    for (const char* kept : {"[info] Game: kept by default", "[debug] Trace: kept at debug", "kept at error"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    for (const char* hidden : {"hidden by default", "hidden at error"})
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
    EXPECT_TRUE(heard.HasDebug("hidden by default")) << "tests hear every line";

    // Starts at a value other than the expected one, so the check proves ParseLevel wrote it.
    engine::LogLevel level = engine::LogLevel::Error;
    EXPECT_TRUE(Log::ParseLevel("debug", level));
    EXPECT_EQ(level, engine::LogLevel::Debug);
    EXPECT_FALSE(Log::ParseLevel("verbose", level));
    std::filesystem::remove_all(dir);
}
