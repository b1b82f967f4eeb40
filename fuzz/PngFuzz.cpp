// The window's icon.png as an install may hold it, damaged or made to hurt: decoding never crashes, never
// leaks, never throws, never decodes a picture larger than the icon's cap, and ends with a picture whose
// pixels are all there or with a reason.

#include "engine/render/PngReader.h"
#include "engine/render/Window.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kCap = engine::Window::kMaxIconSide;
    engine::RgbaImage image;
    std::string error;
    bool read = false;
    fuzz::NoThrow("decoding a PNG file", [&] {
        read = engine::PngReader::Parse({data, size}, kCap, image, error);
    });
    if (!read) {
        FUZZ_CHECK(!error.empty(), "a refused file says why");
        FUZZ_CHECK(image.pixels.empty(), "a refused file gives no picture");
        return 0;
    }
    FUZZ_CHECK(image.width >= 1 && image.width <= kCap && image.height >= 1 && image.height <= kCap,
               "a picture is within the cap");
    FUZZ_CHECK(
        image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4,
        "every pixel is there, four bytes each");
    return 0;
}
