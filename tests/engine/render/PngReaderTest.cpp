// Reading PNG pictures into RGBA, and the size cap that keeps a damaged or hostile picture from costing more
// than the caller allows.
#include <gtest/gtest.h>

#include "engine/render/PngReader.h"
#include "tests/engine/render/PngTestFiles.h"

using engine::PngReader;
using engine::RgbaImage;

// Feeds PngReader::Parse pictures made in memory, some real and some with only a header that
// claims a size, under a cap of 512 pixels a side. The first test compares the decoded bytes, four
// to a pixel whatever the channels of the file. The second runs a table of accepted and refused
// inputs and requires that a refusal leaves the image empty and gives an error text.
TEST(PngReader, ReadsPicturesAsRgba) {
    // 3 × 2 RGBA pixels, rows top to bottom.
    const std::vector<uint8_t> rgba = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                                       10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120};
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(PngReader::Parse(pngtest::Encode(3, 2, 4, rgba), 512, image, error)) << error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, rgba);

    // Grey without alpha comes out opaque grey.
    ASSERT_TRUE(PngReader::Parse(pngtest::Encode(2, 1, 1, {7, 200}), 512, image, error)) << error;
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{7, 7, 7, 255, 200, 200, 200, 255}));
}

TEST(PngReader, TakesPicturesUpToTheCapAndRefusesLarger) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
        const char* error;
    };
    const std::vector<uint8_t> real = pngtest::Encode(512, 512, 4, std::vector<uint8_t>(512 * 512 * 4, 90));
    // Half of a real file keeps a valid signature and an allowed size, so the refusal has to come
    // from decoding the data and not from the cap.
    const std::vector<uint8_t> cut(real.begin(), real.begin() + static_cast<long>(real.size() / 2));
    const Case cases[] = {
        {"512 x 512, the cap", real, true, ""},
        {"513 x 4", pngtest::ClaimingSize(513, 4), false, "513x4 pixels, larger than 512x512"},
        {"16777216 x 1", pngtest::ClaimingSize(16777216, 1), false, ""},  // past libpng's own limit
        {"16000 x 16000", pngtest::ClaimingSize(16000, 16000), false, "16000x16000 pixels"},
        {"empty", {}, false, ""},
        {"not a picture", {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'}, false, ""},
        {"cut in half", cut, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Image and error are new for each case, so emptiness after a refusal is not left over
        // from another one.
        RgbaImage image;
        std::string error;
        EXPECT_EQ(PngReader::Parse(c.bytes, 512, image, error), c.read) << error;
        if (c.read) {
            EXPECT_EQ(image.pixels.size(), 512u * 512u * 4u);
        } else {
            EXPECT_TRUE(image.pixels.empty());
            EXPECT_FALSE(error.empty());
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}
