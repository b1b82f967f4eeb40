// Where the window's place and the log live, and the one move of an earlier install's files out of the data
// directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/platform/StateDirectory.h"
#include "tests/support/ScopedEnv.h"

using engine::StateDirectory;
namespace fs = std::filesystem;

namespace {

using test_support::ScopedEnv;

// Tests both halves of StateDirectory against real folders: Resolve, which picks the directory and
// reports trouble through a string, and MoveFromDataDirectory, which carries certain files over
// from the data directory. The fixture gives each test an empty data folder under a root named
// after the process id. Resolve is steered by environment variables and the command-line path, the
// move by files planted beforehand. Read returns a file's whole text, so a move is judged by
// content as well as by name; a file that can't be opened reads as empty text.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct StateDirectoryFixture : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("herd-statedir-" + std::to_string(::getpid()));
    // Must stay below root: members are initialised in declaration order, and this one is built
    // from it.
    fs::path data = root / "data";
    StateDirectoryFixture() {
        fs::remove_all(root);
        fs::create_directories(data);
    }
    ~StateDirectoryFixture() override { fs::remove_all(root); }
};

TEST_F(StateDirectoryFixture, ResolutionOrder) {
    struct Case {
        const char* what;
        std::optional<std::string> xdgState;
        std::optional<std::string> home;
        std::string cli;
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG_STATE_HOME", (root / "state").string(), (root / "home").string(), "", root / "state/herdhop"},
        {"HOME", std::nullopt, (root / "home").string(), "", root / "home/.local/state/herdhop"},
        {"a relative XDG_STATE_HOME is ignored", "relative", (root / "home").string(), "",
         root / "home/.local/state/herdhop"},
        {"--data-dir keeps everything together", (root / "state").string(), (root / "home").string(),
         data.string(), data},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_STATE_HOME", c.xdgState);
        ScopedEnv home("HOME", c.home);
        std::string problem;
        // data is passed in every row, but is expected back only where cli names it: the last row
        // also sets an absolute XDG_STATE_HOME and still gets data.
        EXPECT_EQ(StateDirectory::Resolve(c.cli, data, &problem), c.expected) << c.what;
        EXPECT_TRUE(problem.empty()) << c.what << ": " << problem;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.what;
    }
}

TEST_F(StateDirectoryFixture, AStateDirectoryThatCannotBeMadeLeavesEverythingInTheDataDirectory) {
    // A plain file can't have children, so root/blocker/herdhop can't be created, even when the
    // tests run as the superuser.
    std::ofstream(root / "blocker") << "a file where the folder would go";
    ScopedEnv xdg("XDG_STATE_HOME", (root / "blocker").string());
    std::string problem;
    EXPECT_EQ(StateDirectory::Resolve("", data, &problem), data);
    EXPECT_NE(problem.find("blocker"), std::string::npos) << problem;
}

TEST_F(StateDirectoryFixture, AnEarlierInstallsFilesMoveOnceAndThePreferencesStay) {
    const fs::path state = root / "state";
    fs::create_directories(state);
    std::ofstream(data / "window.json") << R"({"x":5,"y":30,"width":600,"height":1000})";
    std::ofstream(data / "herdhop.log") << "the last launch\n";
    std::ofstream(data / "herdhop.log.1") << "the one before\n";
    std::ofstream(data / "prefs.json") << R"({"tutorial":1})";
    std::ofstream(data / "analytics.jsonl") << "{}\n";

    StateDirectory::MoveReport report = StateDirectory::MoveFromDataDirectory(data, state);
    // Vector equality covers the order too: window.json first, then the log, then its older copy.
    EXPECT_EQ(report.moved, (std::vector<std::string>{"window.json", "herdhop.log", "herdhop.log.1"}));
    EXPECT_TRUE(report.errors.empty());
    EXPECT_EQ(Read(state / "window.json"), R"({"x":5,"y":30,"width":600,"height":1000})");
    EXPECT_EQ(Read(state / "herdhop.log"), "the last launch\n");
    EXPECT_EQ(Read(state / "herdhop.log.1"), "the one before\n");
    for (const char* gone : {"window.json", "herdhop.log", "herdhop.log.1"})
        EXPECT_FALSE(fs::exists(data / gone)) << gone;
    EXPECT_TRUE(fs::exists(data / "prefs.json"));
    EXPECT_TRUE(fs::exists(data / "analytics.jsonl"));

    // The next launch finds nothing to move; a file the state directory already has is never replaced.
    EXPECT_TRUE(StateDirectory::MoveFromDataDirectory(data, state).moved.empty());
    // Both directories now hold a window.json with different text, so the read below tells a kept
    // file from an overwritten one.
    std::ofstream(data / "window.json") << "stale";
    EXPECT_TRUE(StateDirectory::MoveFromDataDirectory(data, state).moved.empty());
    EXPECT_EQ(Read(state / "window.json"), R"({"x":5,"y":30,"width":600,"height":1000})");
    // One directory for both (--data-dir): nothing moves.
    EXPECT_TRUE(StateDirectory::MoveFromDataDirectory(data, data).moved.empty());
    // This is the stale copy written above: it outlived both the refused move and the move of a
    // directory onto itself.
    EXPECT_TRUE(fs::exists(data / "window.json"));
}

TEST_F(StateDirectoryFixture, ALinkIsNotMoved) {
    const fs::path state = root / "state";
    fs::create_directories(state);
    std::ofstream(root / "elsewhere.log") << "not the game's\n";
    fs::create_symlink(root / "elsewhere.log", data / "herdhop.log");
    StateDirectory::MoveReport report = StateDirectory::MoveFromDataDirectory(data, state);
    EXPECT_TRUE(report.moved.empty());
    // ASSERT stops the test here, because the next line indexes errors[0].
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("not a plain file"), std::string::npos);
    // symlink_status looks at the entry itself, so a link carried over would count even if its
    // target were missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(state / "herdhop.log")));
}

}  // namespace
