// Reading a whole file within a cap: only a regular file, only up to the size the caller names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/BoundedFile.h"
#include "tests/support/TempFolder.h"

using engine::BoundedFile;
namespace fs = std::filesystem;

// Sets up one folder with a ten-byte file, a FIFO, a subfolder and two links, then runs each name
// through BoundedFile::Read against a table of caps and expected outcomes. A link is judged by
// what it leads to: the one to small.bin is read, while the one to /dev/zero is refused as not
// regular.
TEST(BoundedFile, ReadsARegularFileWithinItsCapAndRefusesAnythingElse) {
    const test_support::TempFolder dir("bounded-file");
    std::ofstream(dir / "small.bin", std::ios::binary) << "0123456789";
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "small.bin", dir / "link");
    fs::create_directory(dir / "folder");

    struct Case {
        const char* file;
        size_t cap;
        bool read;
        const char* error;
    };
    // The cap is inclusive: small.bin holds 10 bytes, so a cap of 10 admits it and 9 refuses it.
    for (const Case& c :
         {Case{"small.bin", 10, true, ""}, Case{"link", 10, true, ""},
          Case{"small.bin", 9, false, "is larger than 9 bytes"}, Case{"pipe", 10, false, "regular"},
          Case{"zero", 10, false, "regular"}, Case{"folder", 10, false, "regular"},
          Case{"missing", 10, false, "cannot be opened"}}) {
        SCOPED_TRACE(c.file);
        std::string error;
        const auto bytes = BoundedFile::Read(dir / c.file, c.cap, error);
        // Must be an ASSERT, since the next branch dereferences the optional.
        ASSERT_EQ(bytes.has_value(), c.read) << error;
        if (c.read)
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "0123456789");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
