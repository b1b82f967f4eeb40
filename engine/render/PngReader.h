#pragma once
// Reads PNG images (libpng) into 8-bit RGBA, refusing one larger than the caller allows before a pixel is
// decoded: a damaged or hostile file costs at most the picture the caller asked for, never gigabytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel
};

class PngReader {
  public:
    // Parses a whole file's bytes into `out`, any PNG colour type and depth converted to RGBA. False, with
    // the reason in `error`, when the bytes are not a readable PNG or a side is longer than `maxSide`.
    static bool Parse(std::span<const uint8_t> bytes, int maxSide, RgbaImage& out, std::string& error);
};

}  // namespace engine
