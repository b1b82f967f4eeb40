// The preference store: what reaches prefs.json, what survives a reopen, and what happens to a bad file or
// an interrupted flush.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/StorageNotices.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The files of the directory, without the lock an open store holds (it carries no data).
std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != "prefs.json.lock") names.push_back(entry.path().filename().string());
    return names;
}

// A fresh data directory per test; the store is closed again whatever the test did.
struct PrefsFixture : test_support::TempFolderTest {
    fs::path dir = temp.path();
    PrefsFixture() { StorageNotices::Reset(); }
    ~PrefsFixture() override {
        Prefs::SetFlushHookForTest(nullptr);
        Prefs::Close();
        StorageNotices::Reset();
    }
    fs::path File() const { return dir / "prefs.json"; }
};

TEST_F(PrefsFixture, ValuesSurviveCloseAndReopen) {
    Prefs::Open(dir);
    Prefs::SetInt("tutorial", 1);
    Prefs::SetInt("matchCount", -3);
    Prefs::SetString("user", R"({"name":"Ava","cups":15})");
    Prefs::SetString("empty", "");
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("tutorial")) << "a closed store is empty";

    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("tutorial"), 1);
    EXPECT_EQ(Prefs::GetInt("matchCount"), -3);
    EXPECT_EQ(Prefs::GetString("user"), R"({"name":"Ava","cups":15})");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_EQ(Prefs::GetString("empty", "x"), "");
}

TEST_F(PrefsFixture, FileIsOneObjectWithTypedValuesInInsertionOrder) {
    Prefs::Open(dir);
    Prefs::SetInt("zeta", 5);
    Prefs::SetString("alpha", "text");
    Prefs::SetInt("mid", 7);
    Prefs::SetInt("zeta", 6);  // overwriting keeps the key where it was
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(ReadFile(File()), "{\"zeta\":6,\"alpha\":\"text\",\"mid\":7}\n");
    EXPECT_EQ(Prefs::ToJson().dump(), R"({"zeta":6,"alpha":"text","mid":7})");
}

TEST_F(PrefsFixture, GettersFallBackToDefaultForAbsentKeyOrOtherType) {
    Prefs::SetInt("count", 4);
    Prefs::SetString("name", "Bo");
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetInt("missing", 9), 9);
    EXPECT_EQ(Prefs::GetInt("name", 9), 9);
    EXPECT_EQ(Prefs::GetString("count", "d"), "d");
    Prefs::SetString("count", "now text");  // a key changes type when set again
    EXPECT_EQ(Prefs::GetString("count"), "now text");
    EXPECT_EQ(Prefs::GetInt("count", -1), -1);
}

TEST_F(PrefsFixture, DeleteKeyAndDeleteAllReachTheFile) {
    Prefs::Open(dir);
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("a");
    Prefs::DeleteKey("never there");
    Prefs::Flush();
    EXPECT_EQ(ReadFile(File()), "{\"b\":2}\n");
    Prefs::DeleteAll();
    Prefs::Flush();
    EXPECT_EQ(ReadFile(File()), "{}\n");
}

TEST_F(PrefsFixture, WithoutOpenTheStoreIsInMemoryOnly) {
    Prefs::SetInt("a", 1);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_TRUE(FileNames(dir).empty());
}

TEST_F(PrefsFixture, FlushLeavesOnlyTheWholeFile) {
    Prefs::Open(dir);
    for (int i = 0; i < 50; ++i)
        Prefs::SetString("key" + std::to_string(i), std::string(200, 'x'));
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"prefs.json"});
    auto parsed = nlohmann::json::parse(ReadFile(File()));
    EXPECT_EQ(parsed.size(), 50u);
}

TEST_F(PrefsFixture, InterruptedFlushKeepsThePreviousFile) {
    Prefs::Open(dir);
    Prefs::SetInt("matchCount", 1);
    ASSERT_TRUE(Prefs::Flush());
    const std::string before = ReadFile(File());

    // The write dies half way: the temp file is torn and the flush never gets to the rename.
    Prefs::SetFlushHookForTest([](const fs::path& temp) {
        fs::resize_file(temp, fs::file_size(temp) / 2);
        return false;
    });
    Prefs::SetInt("matchCount", 2);
    LogCapture log;
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_TRUE(log.HasError("interrupted"));
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"prefs.json"}) << "the torn temp file is removed";

    // The change is still pending and goes out with the next flush that works.
    Prefs::SetFlushHookForTest(nullptr);
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Close();
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("matchCount"), 2);
}

TEST_F(PrefsFixture, FlushIntoAMissingDirectoryFailsWithAnError) {
    LogCapture log;
    Prefs::Open(dir / "gone");
    Prefs::SetInt("a", 1);
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_TRUE(log.HasError("gone"));
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// Each bad file is kept aside under a timestamped name, named in the error, and the store starts empty.
TEST_F(PrefsFixture, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string content;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"torn", R"({"tutorial":1,"us)", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"array", "[1,2]", "array"},
        {"number", "42", "number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(File(), c.content);

        LogCapture log;
        Prefs::Open(dir);
        EXPECT_TRUE(log.HasError(File().string()));
        EXPECT_TRUE(log.HasError(c.error));
        EXPECT_TRUE(Prefs::ToJson().empty());

        auto names = FileNames(dir);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("prefs.json.corrupt-", 0), 0u) << names[0];
        EXPECT_EQ(ReadFile(dir / names[0]), c.content);

        // The next flush writes a fresh file and leaves the kept copy alone.
        Prefs::SetInt("tutorial", 1);
        Prefs::Close();
        EXPECT_EQ(ReadFile(File()), "{\"tutorial\":1}\n");
        EXPECT_EQ(ReadFile(dir / names[0]), c.content);
    }
}

TEST_F(PrefsFixture, ValuesOfOtherTypesAreSkippedAndLogged) {
    WriteFile(File(),
              R"({"tutorial":1,"ratio":0.5,"flag":true,"none":null,"list":[1],"obj":{},"big":9999999999,)"
              R"("user":"{}"})");
    LogCapture log;
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::ToJson().dump(), R"({"tutorial":1,"user":"{}"})");
    for (const char* key : {"ratio", "flag", "none", "list", "obj", "big"}) {
        EXPECT_TRUE(log.HasError(std::string("\"") + key + "\"")) << key;
    }
    EXPECT_TRUE(fs::exists(File())) << "a file with a few odd values is not corrupt";
    // The next flush drops them: the file as it was is copied aside first, under the name of a kept file.
    std::vector<std::string> aside;
    for (const std::string& name : FileNames(dir))
        if (name.rfind("prefs.json.corrupt-", 0) == 0) aside.push_back(name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.HasError(aside[0])) << log.Text();
    const std::string original = ReadFile(File());
    EXPECT_EQ(ReadFile(dir / aside[0]), original);
    Prefs::SetInt("tutorial", 2);
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(ReadFile(dir / aside[0]), original);
}

// A file with nothing the store drops is read as it is, with no copy.
TEST_F(PrefsFixture, AWholeFileIsNotCopiedAside) {
    WriteFile(File(), R"({"tutorial":1,"user":"{}"})");
    Prefs::Open(dir);
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"prefs.json"});
}

// A link, FIFO or device where prefs.json should be is another program's file: it is moved aside (as it is,
// still pointing where it did), never read from or written through, and the player is told.
TEST_F(PrefsFixture, WhatIsNotAFileIsMovedAsideNeverReadOrWrittenThrough) {
    const fs::path theirs = dir / "their-settings.json";
    struct Case {
        const char* what;
        std::function<void()> place;
    };
    const Case cases[] = {
        {"a link to another program's JSON object",
         [&] {
             WriteFile(theirs, R"({"theme":"dark"})");
             fs::create_symlink(theirs, File());
         }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", File()); }},
        {"a link to /dev/urandom", [&] { fs::create_symlink("/dev/urandom", File()); }},
        {"a FIFO nobody writes", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directory(File()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        StorageNotices::Reset();
        c.place();
        LogCapture log;
        Prefs::Open(dir);
        EXPECT_TRUE(Prefs::ToJson().empty());
        EXPECT_TRUE(log.HasError("kept aside as prefs.json.aside-")) << log.Text();
        EXPECT_EQ(StorageNotices::All(), std::vector<std::string>{StorageNotices::kSaveSetAside});
        Prefs::SetInt("tutorial", 1);
        ASSERT_TRUE(Prefs::Flush());
        Prefs::Close();
        EXPECT_EQ(ReadFile(File()), "{\"tutorial\":1}\n");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
        if (fs::exists(theirs)) {
            EXPECT_EQ(ReadFile(theirs), R"({"theme":"dark"})");
        }
    }
}

// A file far beyond what the game writes is not read (it would cost gigabytes): it is kept aside whole.
TEST_F(PrefsFixture, AnOversizeFileIsKeptAsideUnread) {
    {
        std::ofstream out(File(), std::ios::binary);
        out << R"({"tutorial":1,"pad":")";
    }
    fs::resize_file(File(), 17u * 1024 * 1024);  // sparse: no 17 MB written
    LogCapture log;
    Prefs::Open(dir);
    EXPECT_TRUE(Prefs::ToJson().empty());
    EXPECT_TRUE(log.HasError("kept aside as prefs.json.oversize-")) << log.Text();
    EXPECT_EQ(StorageNotices::All(), std::vector<std::string>{StorageNotices::kSaveSetAside});
    const auto names = FileNames(dir);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(fs::file_size(dir / names[0]), 17u * 1024 * 1024) << "kept whole";
}

// A key written twice (by hand, or by another tool) is not silently resolved: the first is used and the
// file as it was is kept aside, the log naming the key and the copy.
TEST_F(PrefsFixture, AKeyThatAppearsTwiceKeepsTheFirstAndTheFileIsCopiedAside) {
    const std::string text =
        R"({"user":"{\"name\":\"Keeper\",\"cups\":77}","tutorial":1,"user":"{\"name\":\"Other\"}"})";
    WriteFile(File(), text);
    LogCapture log;
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetString("user"), R"({"name":"Keeper","cups":77})");
    EXPECT_EQ(Prefs::ToJson().size(), 2u);
    EXPECT_TRUE(log.HasError("\"user\" appear more than once")) << log.Text();
    std::vector<std::string> aside;
    for (const std::string& name : FileNames(dir))
        if (name.rfind("prefs.json.corrupt-", 0) == 0) aside.push_back(name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.HasError(aside[0])) << log.Text();
    EXPECT_EQ(ReadFile(dir / aside[0]), text);
}

// Loading takes time linear in the file: a hundred thousand keys (20 s with the members searched one by
// one) load, read back and flush in a blink. CTest's timeout for this test stands guard.
TEST_F(PrefsFixture, AHundredThousandKeysLoadInLinearTime) {
    constexpr int kKeys = 100000;
    {
        std::ofstream out(File(), std::ios::binary);
        out << "{";
        for (int i = 0; i < kKeys; ++i)
            out << (i ? "," : "") << "\"k" << i << "\":" << i;
        out << ",\"odd\":[1]}";
    }
    LogCapture log;
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::ToJson().size(), static_cast<size_t>(kKeys));
    for (int i = 0; i < kKeys; i += 997)
        EXPECT_EQ(Prefs::GetInt("k" + std::to_string(i), -1), i);
    Prefs::SetInt("k0", -5);
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(log.ErrorCount(), 2) << "one line for the skipped key, one for the copy kept aside";
}

// A file of many odd keys writes one log line for them, not one a key.
TEST_F(PrefsFixture, SkippedKeysAreCountedInOneLogLine) {
    {
        std::ofstream out(File(), std::ios::binary);
        out << R"({"tutorial":1)";
        for (int i = 0; i < 1000; ++i)
            out << ",\"f" << i << "\":0.5";
        out << "}";
    }
    LogCapture log;
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("tutorial"), 1);
    EXPECT_TRUE(log.HasError("1000 key(s) the store cannot hold")) << log.Text();
    EXPECT_EQ(log.ErrorCount(), 2) << log.Text();
}

// A lock that cannot be taken for any reason (here the lock file is a folder) is no lock at all: the run
// reads but saves nothing, and says so on screen.
TEST_F(PrefsFixture, ALockThatCannotBeTakenMakesTheRunReadOnly) {
    WriteFile(File(), R"({"tutorial":1,"matchCount":7})");
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "the lock is a folder" : "the lock is a link");
        fs::remove_all(dir / "prefs.json.lock");
        StorageNotices::Reset();
        if (folder)
            fs::create_directory(dir / "prefs.json.lock");
        else
            fs::create_symlink(dir / "elsewhere.lock", dir / "prefs.json.lock");
        LogCapture log;
        Prefs::Open(dir);
        EXPECT_TRUE(Prefs::IsReadOnly());
        EXPECT_TRUE(log.HasError("prefs.json.lock")) << log.Text();
        EXPECT_TRUE(log.HasError("saves nothing")) << log.Text();
        EXPECT_EQ(StorageNotices::All(),
                  std::vector<std::string>{"Another Herd Hop is open: this one will not save"});
        EXPECT_EQ(Prefs::GetInt("matchCount"), 7);
        Prefs::SetInt("matchCount", 8);
        EXPECT_FALSE(Prefs::Flush());
        Prefs::Close();
        EXPECT_EQ(ReadFile(File()), R"({"tutorial":1,"matchCount":7})");
        EXPECT_FALSE(fs::exists(dir / "elsewhere.lock")) << "no lock is made through a link";
    }
}

// Two processes on one data directory: the second one reads, says so, and saves nothing, so neither
// overwrites the other's results.
TEST_F(PrefsFixture, ASecondProcessOnTheDirectoryReadsButSavesNothing) {
    WriteFile(File(), R"({"tutorial":1,"matchCount":7})");
    const fs::path lock = dir / "prefs.json.lock";
    int other = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);  // the first process's hold on the directory
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    WriteFile(dir / "prefs.json.tmp-12345", "its flush in progress");

    LogCapture log;
    Prefs::Open(dir);
    EXPECT_TRUE(Prefs::IsReadOnly());
    EXPECT_TRUE(log.HasError("another herdhop is using")) << log.Text();
    EXPECT_EQ(StorageNotices::All(),
              std::vector<std::string>{"Another Herd Hop is open: this one will not save"});
    EXPECT_EQ(Prefs::GetInt("matchCount"), 7);
    Prefs::SetInt("matchCount", 8);
    EXPECT_FALSE(Prefs::Flush());
    Prefs::Close();
    EXPECT_EQ(ReadFile(File()), R"({"tutorial":1,"matchCount":7})");
    EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp-12345")) << "another live process's temp file is not ours";

    // Once the first process has gone, the directory is this one's.
    ::close(other);
    Prefs::Open(dir);
    EXPECT_FALSE(Prefs::IsReadOnly());
    Prefs::SetInt("matchCount", 8);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(ReadFile(File()), "{\"tutorial\":1,\"matchCount\":8}\n");
}

// Temp files of flushes that a kill cut short are removed at the next start; nothing else is.
TEST_F(PrefsFixture, OrphanedTempFilesAreRemovedAtStart) {
    WriteFile(File(), R"({"tutorial":1})");
    WriteFile(dir / "prefs.json.tmp-4242", R"({"tutorial":1,"ma)");
    WriteFile(dir / "prefs.json.tmp-17", "");
    WriteFile(dir / "prefs.json.corrupt-20260101T000000Z", "kept");
    WriteFile(dir / "notes.tmp-1", "mine");
    Prefs::Open(dir);
    auto names = FileNames(dir);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"notes.tmp-1", "prefs.json", "prefs.json.corrupt-20260101T000000Z"}));
    EXPECT_EQ(Prefs::GetInt("tutorial"), 1);
}

TEST_F(PrefsFixture, SeededFileIsReadAsWritten) {
    WriteFile(File(), "{\n  \"tutorial\": 1,\n  \"matchCount\": 12,\n  \"user\": \"Ava\"\n}\n");
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("matchCount"), 12);
    EXPECT_EQ(Prefs::GetString("user"), "Ava");
    EXPECT_EQ(Prefs::ToJson().dump(), R"({"tutorial":1,"matchCount":12,"user":"Ava"})");
}

}  // namespace
