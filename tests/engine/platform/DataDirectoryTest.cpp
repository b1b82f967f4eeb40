// Which data directory wins, and that it exists afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/DataDirectory.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using test_support::ScopedEnv;

// Checks how DataDirectory::Resolve picks between the command-line path, XDG_DATA_HOME and HOME,
// and what it leaves on disk. The fixture deletes a folder named after the process id before and
// after a test, so a directory found there was put there during that test. Tests pass the
// command-line path as an argument and the two variables through ScopedEnv, then compare the
// returned path and look at the file system. An empty path stands for failure, with the reason in
// the log.
struct DataDirectoryFixture : ::testing::Test {
    fs::path root = test_support::ProcessTempFolder().path() / ("herd-datadir-" + std::to_string(::getpid()));
    DataDirectoryFixture() { fs::remove_all(root); }
    ~DataDirectoryFixture() override { fs::remove_all(root); }
};

TEST_F(DataDirectoryFixture, ResolutionOrder) {
    struct Case {
        const char* what;
        std::string cli;
        std::optional<std::string> xdg;
        std::string expected;  // under root
    };
    const std::string r = root.string();
    const Case cases[] = {
        {"command line wins", r + "/cli", r + "/xdg", "cli"},
        {"XDG_DATA_HOME next", "", r + "/xdg", "xdg/herdhop"},
        {"XDG_DATA_HOME with a trailing slash", "", r + "/xdg2/", "xdg2/herdhop"},
        {"empty XDG_DATA_HOME ignored", "", std::string(""), "home/.local/share/herdhop"},
        {"relative XDG_DATA_HOME ignored", "", std::string("rel/xdg"), "home/.local/share/herdhop"},
        {"home last", "", std::nullopt, "home/.local/share/herdhop"},
    };
    ScopedEnv home("HOME", r + "/home");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        fs::path dir = DataDirectory::Resolve(c.cli);
        EXPECT_EQ(dir, root / c.expected);
        // The rows share one root: the empty XDG_DATA_HOME row makes home/.local/share/herdhop,
        // and the two rows after it find it already there.
        EXPECT_TRUE(fs::is_directory(root / c.expected)) << "created";
    }
}

TEST_F(DataDirectoryFixture, ExistingDirectoryIsKept) {
    fs::create_directories(root / "cli");
    std::ofstream(root / "cli" / "prefs.json") << "{}";
    EXPECT_EQ(DataDirectory::Resolve((root / "cli").string()), root / "cli");
    EXPECT_TRUE(fs::exists(root / "cli" / "prefs.json"));
}

TEST_F(DataDirectoryFixture, PathThatIsAFileIsAnError) {
    // An ofstream doesn't create parent folders, and the fixture leaves root absent.
    fs::create_directories(root);
    std::ofstream(root / "file") << "x";
    LogCapture log;
    EXPECT_TRUE(DataDirectory::Resolve((root / "file").string()).empty());
    EXPECT_TRUE(log.HasError((root / "file").string()));
}

}  // namespace
