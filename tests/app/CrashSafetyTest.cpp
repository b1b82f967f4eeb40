// The game killed at any moment of a race and its saves, and the game on a full disk: whatever happens to
// the process or the disk, prefs.json stays a JSON object, the stored cups and race count never go down,
// no stored key disappears and nothing is kept aside as damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/RunHerdhop.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;
using app_tests::ReadFile;

constexpr int kWholeRaceLimit =
    300;  // seconds of wall clock a whole worker race may take before it is a hang

fs::path Scratch(const std::string& name) {
    fs::path dir = test_support::ProcessTempFolder().path() /
                   ("herdhop-crash-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// What prefs.json holds that must never go back.
struct Stored {
    bool parses = false;
    std::string text;
    int cups = -1;       // the profile's; -1 without a profile
    int boardCups = -1;  // the player's row on the board; -1 without a board
    int matchCount = 0;
    std::set<std::string> keys;
};

int CupsIn(const Json& value, bool board) {
    if (!value.is_string()) return -1;
    Json record = Json::parse(value.get<std::string>(), nullptr, false);
    if (!board) return record.is_object() && record.contains("cups") ? record["cups"].get<int>() : -1;
    if (!record.is_object() || !record.contains("users")) return -1;
    for (const Json& row : record["users"])
        if (row.value("id", "") == "self") return row.value("cup", -1);
    return -1;
}

Stored ReadStored(const fs::path& dir) {
    Stored s;
    s.text = ReadFile(dir / "prefs.json");
    Json prefs = Json::parse(s.text, nullptr, false);
    s.parses = prefs.is_object();
    if (!s.parses) return s;
    for (const auto& [key, value] : prefs.items())
        s.keys.insert(key);
    if (prefs.contains("matchCount")) s.matchCount = prefs["matchCount"].get<int>();
    if (prefs.contains("user")) s.cups = CupsIn(prefs["user"], false);
    if (prefs.contains("leaderboard")) s.boardCups = CupsIn(prefs["leaderboard"], true);
    return s;
}

void ExpectNothingWentBack(const fs::path& dir, const Stored& before, const Stored& after,
                           const std::string& when) {
    ASSERT_TRUE(after.parses) << when << ": prefs.json is no JSON object:\n" << after.text;
    EXPECT_GE(after.cups, before.cups) << when;
    EXPECT_GE(after.boardCups, before.boardCups) << when;
    EXPECT_GE(after.matchCount, before.matchCount) << when;
    for (const std::string& key : before.keys)
        EXPECT_TRUE(after.keys.count(key)) << when << ": the key \"" << key << "\" is gone";
    for (const std::string& key : after.keys)
        EXPECT_EQ(key.find("unreadable"), std::string::npos) << when << ": " << key << " was kept aside";
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << when << ": " << entry.path().filename() << " was kept aside as unreadable";
}

// One simulated race of the game, as the simulator's workers run it: headless, the self player on
// autopilot, saving into `dataDir` as a player's game does.
pid_t StartRace(const fs::path& dataDir, int seed) {
    const std::string seedText = std::to_string(seed), dir = dataDir.string();
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(HERDHOP_BINARY, HERDHOP_BINARY, "--race-worker", "--seed", seedText.c_str(), "--fixed-dt",
                "0.04", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// The exit status of a race run to its end (-1 when a signal ended it), killing it after the limit.
int FinishRace(pid_t pid) {
    const auto limit = Clock::now() + std::chrono::seconds(kWholeRaceLimit);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void KillRace(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace

TEST(CrashSafetyTest, KilledAtRandomMomentsWhileRacingAndSavingNothingStoredGoesBack) {
    fs::path dir = Scratch("kill");
    std::ofstream(dir / "prefs.json") << R"({"tutorial":1})";

    // A whole race first: what one takes on this machine, and saves for the kills to endanger.
    const auto started = Clock::now();
    ASSERT_EQ(FinishRace(StartRace(dir, 1)), 0);
    const double raceSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    Stored before = ReadStored(dir);
    ASSERT_TRUE(before.parses) << before.text;
    ASSERT_EQ(before.matchCount, 1);
    ASSERT_GE(before.cups, 0);
    ASSERT_GE(before.boardCups, 0);

    // The moments are drawn from a fixed seed, spread over the whole race: its boot and first save, the race,
    // the result and its saves, the quit and its flush.
    std::mt19937 moments(20261224);
    std::uniform_real_distribution<double> share(0.02, 1.0);
    for (int kill = 0; kill < 16; ++kill) {
        const double after = share(moments) * raceSeconds;
        pid_t pid = StartRace(dir, 2 + kill);
        std::this_thread::sleep_for(std::chrono::duration<double>(after));
        KillRace(pid);
        Stored now = ReadStored(dir);
        ExpectNothingWentBack(dir, before, now,
                              "kill " + std::to_string(kill) + " after " + std::to_string(after) + " s");
        if (now.parses) before = now;
    }

    // The next whole race starts from what the kills left, saves on it and clears their temp files.
    ASSERT_EQ(FinishRace(StartRace(dir, 40)), 0);
    Stored last = ReadStored(dir);
    ExpectNothingWentBack(dir, before, last, "the race after the kills");
    EXPECT_GT(last.matchCount, before.matchCount);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path().filename();
    fs::remove_all(dir);
}

namespace {

// A tmpfs of its own, unmounted at the end; empty `why` when it is mounted.
struct TinyDisk {
    fs::path dir;
    std::string why;
    explicit TinyDisk(const fs::path& at) : dir(at) {
        if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
            why = std::string("cannot mount a tmpfs at ") + dir.string() + ": " + std::strerror(errno);
    }
    ~TinyDisk() {
        if (why.empty()) ::umount2(dir.c_str(), MNT_DETACH);
    }
    // Writes a file until the disk takes no more.
    void Fill() {
        int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // The last few bytes of a page, too.
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
};

}  // namespace

TEST(CrashSafetyTest, OnAFullDiskTheGameRacesAndKeepsWhatWasStored) {
    fs::path scratch = Scratch("full");
    fs::path data = scratch / "data";
    fs::create_directories(data);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{scratch};  // after the unmount
    TinyDisk disk(data);
    if (!disk.why.empty()) {
        GTEST_SKIP() << disk.why << " (needs root or CAP_SYS_ADMIN): the full-disk case is not run here";
    }
    // A player with a history, then a disk that takes not one more byte.
    std::ofstream(data / "prefs.json")
        << R"({"tutorial":1,"matchCount":7,"model_version":4,)"
        << R"("user":"{\"name\":\"Ava\",\"gold\":0,\"diamond\":0,\"level\":1,\"exp\":0,\"cups\":40}",)"
        << R"("leaderboard":"{\"users\":[{\"id\":\"self\",\"rank\":1,\"userName\":\"Ava\",\"cup\":40},)"
        << R"({\"id\":\"fake12\",\"rank\":2,\"userName\":\"Bo\",\"cup\":3}]}"})"
        << "\n";
    const Stored stored = ReadStored(data);
    ASSERT_TRUE(stored.parses);
    disk.Fill();

    // The race runs to its end: every save fails and is logged, none tears or replaces the file.
    EXPECT_EQ(FinishRace(StartRace(data, 3)), 0);
    EXPECT_EQ(ReadFile(data / "prefs.json"), stored.text);
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path().filename();

    // Room again: the next race saves on what was kept.
    fs::remove(data / "filler");
    EXPECT_EQ(FinishRace(StartRace(data, 4)), 0);
    Stored after = ReadStored(data);
    ExpectNothingWentBack(data, stored, after, "the race after the disk had room again");
    EXPECT_EQ(after.matchCount, stored.matchCount + 1);
}
