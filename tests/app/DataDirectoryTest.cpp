// The whole game over a data directory it cannot trust: a folder another copy of the game holds (or whose
// lock cannot be made), and a prefs.json that is a link, a device or a FIFO. The game runs, saves nothing
// it should not, writes through nothing, and tells the player on screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/files/StorageNotices.h"
#include "tests/app/RunHerdhop.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using app_tests::ReadFile;
using app_tests::RunHerdhop;
using engine::StorageNotices;

namespace {

constexpr int kKillAfter = 60;  // a hang fails the test instead of stalling it

nlohmann::json RunAndDumpState(const fs::path& data, const fs::path& scratch, int seconds = 2) {
    auto r = RunHerdhop(
        "--headless --seed 3 --seconds " + std::to_string(seconds) + " --state - --data-dir " + data.string(),
        scratch / "stderr.txt", kKillAfter);
    EXPECT_EQ(r.status, 0) << r.err;
    auto state = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_TRUE(state.is_object()) << r.out.substr(0, 300);
    return state.is_object() ? state : nlohmann::json::object();
}

// Both ways a lock is not had: another copy holds it, or it cannot be made at all.
TEST(DataDirectoryTest, ARunWithoutTheLockSavesNothingAndSaysSoOnScreen) {
    for (const bool lockIsAFolder : {false, true}) {
        SCOPED_TRACE(lockIsAFolder ? "the lock is a folder" : "another copy holds the lock");
        test_support::TempFolder scratch("locked");
        const fs::path data = scratch / "data";
        fs::create_directories(data);
        const std::string stored = R"({"tutorial":1,"matchCount":4})";
        std::ofstream(data / "prefs.json") << stored;
        int held = -1;
        if (lockIsAFolder) {
            fs::create_directory(data / "prefs.json.lock");
        } else {
            held = ::open((data / "prefs.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(held, 0);
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        auto state = RunAndDumpState(data, scratch, 6);  // past the countdown: a race is under way
        if (held >= 0) ::close(held);
        EXPECT_EQ(state["storage"]["saves"], false);
        EXPECT_EQ(state["storage"]["shown"], "Another Herd Hop is open: this one will not save");
        EXPECT_EQ(ReadFile(data / "prefs.json"), stored) << "nothing saved: no profile, no race count";
        EXPECT_EQ(state["prefs"]["matchCount"], 5) << "the race was played all the same";
    }
}

TEST(DataDirectoryTest, APrefsFileThatIsNoFileIsSetAsideAndNeverReadOrWrittenThrough) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& prefs, const fs::path& theirs)> place;
    };
    const Case cases[] = {
        {"a link to another program's JSON object",
         [](const fs::path& prefs, const fs::path& theirs) { fs::create_symlink(theirs, prefs); }},
        {"a link to /dev/zero",
         [](const fs::path& prefs, const fs::path&) { fs::create_symlink("/dev/zero", prefs); }},
        {"a link to /dev/urandom",
         [](const fs::path& prefs, const fs::path&) { fs::create_symlink("/dev/urandom", prefs); }},
        {"a FIFO",
         [](const fs::path& prefs, const fs::path&) { ASSERT_EQ(::mkfifo(prefs.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempFolder scratch("prefs-link");
        const fs::path data = scratch / "data";
        fs::create_directories(data);
        const fs::path theirs = scratch / "their-settings.json";
        std::ofstream(theirs) << R"({"theme":"dark"})";
        c.place(data / "prefs.json", theirs);
        auto state = RunAndDumpState(data, scratch);
        EXPECT_EQ(state["storage"]["saves"], true);
        EXPECT_EQ(state["storage"]["shown"], StorageNotices::kSaveSetAside);
        EXPECT_EQ(ReadFile(theirs), R"({"theme":"dark"})");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "prefs.json")))
            << "a file of the game's own";
        EXPECT_NE(ReadFile(data / "prefs.json").find("\"user\""), std::string::npos);
    }
}

}  // namespace
