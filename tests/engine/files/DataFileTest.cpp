// The game's own files: written without following a link, read only when they are plain files of a
// sensible size, and whatever stands in the way moved aside, never replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/files/DataFile.h"
#include "tests/support/TempFolder.h"

using engine::DataFile;
using engine::FileKind;
using engine::FileRead;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The base class is built first, so temp exists when outside is initialised, and outside is set
// before the constructor body writes to it. Each test therefore starts with outside.json already
// in its folder.
struct DataFileTest : test_support::TempFolderTest {
    fs::path outside = temp / "outside.json";  // another program's file, which a link points at
    DataFileTest() { std::ofstream(outside) << R"({"theirs":true})"; }
};

TEST_F(DataFileTest, AReplacedFileIsNeverWrittenThroughALinkOrAPrePlacedTempFile) {
    const fs::path file = temp / "window.json";
    fs::create_symlink(outside, file);
    // Links under every temp name the writer may try first, and under the old fixed name.
    fs::create_symlink(outside, temp / "window.json.tmp");
    // A temp name is the prefix, the process id, a dash and a number, so the test can occupy
    // numbers 0 to 49 in advance. WriteReplacing must still succeed without opening any of these
    // links for writing.
    for (int n = 0; n < 50; ++n)
        fs::create_symlink(outside, temp / (DataFile::TempPrefix(file) + std::to_string(::getpid()) + "-" +
                                            std::to_string(n)));

    std::string error;
    ASSERT_TRUE(DataFile::WriteReplacing(file, "{\"x\":1}\n", &error)) << error;
    EXPECT_EQ(Slurp(outside), R"({"theirs":true})");
    EXPECT_EQ(DataFile::KindOf(file), FileKind::Regular) << "the link itself is replaced";
    EXPECT_EQ(Slurp(file), "{\"x\":1}\n");
}

TEST_F(DataFileTest, AWriteThatCannotFinishLeavesTheOldFileAndNoTempFile) {
    const fs::path file = temp / "prefs.json";
    std::ofstream(file) << "old";
    std::string error;
    // The callback returning false makes the write give up, which is reported as "interrupted";
    // prefs.json must keep its old text.
    EXPECT_FALSE(DataFile::WriteReplacing(file, "new", &error, [](const fs::path&) { return false; }));
    EXPECT_NE(error.find("interrupted"), std::string::npos) << error;
    EXPECT_EQ(Slurp(file), "old");
    int entries = 0;
    // Counting entries catches a leftover temp file whatever its name: it would be the third.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp))
        ++entries;
    EXPECT_EQ(entries, 2) << "prefs.json and outside.json only";
}

TEST_F(DataFileTest, OnlyPlainFilesUnderTheCapAreRead) {
    std::ofstream(temp / "small.json") << "12345";
    fs::create_symlink(outside, temp / "link.json");
    fs::create_directory(temp / "folder.json");
    ASSERT_EQ(::mkfifo((temp / "fifo.json").c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path file;
        size_t cap;
        FileRead::Status status;
        FileKind kind;
    };
    // The cap is inclusive: 5 bytes pass a cap of 5 and fail a cap of 4. The link's target is 15
    // bytes, well under its cap of 100, so it is refused for being a link and not for its size.
    // The kind is reported for refused files too.
    const Case cases[] = {
        {"a plain file", temp / "small.json", 5, FileRead::Status::Ok, FileKind::Regular},
        {"one byte over the cap", temp / "small.json", 4, FileRead::Status::TooLarge, FileKind::Regular},
        {"a link to a plain file", temp / "link.json", 100, FileRead::Status::NotRegular, FileKind::Link},
        {"a folder", temp / "folder.json", 100, FileRead::Status::NotRegular, FileKind::Directory},
        {"a FIFO nobody writes (no wait)", temp / "fifo.json", 100, FileRead::Status::NotRegular,
         FileKind::Fifo},
        {"a device that never ends", "/dev/zero", 100, FileRead::Status::NotRegular, FileKind::Device},
        {"nothing there", temp / "none.json", 100, FileRead::Status::Missing, FileKind::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileRead r = DataFile::Read(c.file, c.cap);
        EXPECT_EQ(r.status, c.status) << r.problem;
        EXPECT_EQ(r.kind, c.kind);
        if (c.status == FileRead::Status::Ok) {
            EXPECT_EQ(r.text, "12345");
        } else if (c.status != FileRead::Status::Missing) {
            EXPECT_FALSE(r.problem.empty());
        }
    }
}

TEST_F(DataFileTest, MovingAsideNeverReplacesAnotherCopy) {
    const fs::path file = temp / "prefs.json";
    std::vector<fs::path> asides;
    // Each round puts a new link at the same path, which throws unless the previous MoveAside
    // freed the name. With the same tag each time, the copies can only be kept apart by the rest
    // of their names.
    for (int i = 0; i < 3; ++i) {
        fs::create_symlink(outside, file);
        std::string error;
        auto aside = DataFile::MoveAside(file, "aside", &error);
        ASSERT_TRUE(aside) << error;
        asides.push_back(*aside);
    }
    EXPECT_EQ(DataFile::KindOf(file), FileKind::Missing);
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_NE(asides[1], asides[2]);
    for (const fs::path& aside : asides) {
        EXPECT_EQ(DataFile::KindOf(aside), FileKind::Link) << aside << ": moved as it was, still a link";
        // Searching backwards from position 0 can only match at the start, so this is a "starts
        // with" check.
        EXPECT_EQ(aside.filename().string().rfind("prefs.json.aside-", 0), 0u) << aside;
    }
}

TEST_F(DataFileTest, AppendingMovesALinkOrAFifoAsideAndWritesAFileOfItsOwn) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link");
        const fs::path file = temp / (fifo ? "fifo.log" : "link.log");
        if (fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            fs::create_symlink(outside, file);
        std::string error;
        fs::path aside;
        // The obstacle has to be moved before the file is opened: opening a FIFO for writing with
        // no reader would block or fail. The descriptor belongs to the caller, who closes it.
        const int fd = DataFile::OpenForAppend(file, &error, &aside);
        ASSERT_GE(fd, 0) << error;
        ASSERT_EQ(::write(fd, "line\n", 5), 5);
        ::close(fd);
        EXPECT_FALSE(aside.empty());
        EXPECT_EQ(DataFile::KindOf(aside), fifo ? FileKind::Fifo : FileKind::Link);
        EXPECT_EQ(Slurp(file), "line\n");
    }
    EXPECT_EQ(Slurp(outside), R"({"theirs":true})");
}

}  // namespace
