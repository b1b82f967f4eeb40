/*
 * Decodes a PNG held in memory into 8-bit RGBA in two steps: libpng first reads only the header,
 * and the pixel buffer is allocated and filled only once both sides pass the caller's limit.
 */
#include "engine/render/PngReader.h"

#include <png.h>

namespace engine {
namespace {

// libpng's reader, freed on every way out (freeing one already freed does nothing).
struct Image {
    // The address of this struct is what libpng works on, and the destructor frees what hangs from
    // it, so copying is deleted.
    png_image image{};
    Image() { image.version = PNG_IMAGE_VERSION; }
    ~Image() { png_image_free(&image); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

std::string Reason(const png_image& image) {
    return image.message[0] ? "not a readable PNG image (" + std::string(image.message) + ")"
                            : std::string("not a readable PNG image");
}

}  // namespace

bool PngReader::Parse(std::span<const uint8_t> bytes, int maxSide, RgbaImage& out, std::string& error) {
    Image reader;
    // The header alone: the size is known before anything is decoded.
    if (!png_image_begin_read_from_memory(&reader.image, bytes.data(), bytes.size())) {
        error = Reason(reader.image);
        return false;
    }
    const png_uint_32 width = reader.image.width;
    const png_uint_32 height = reader.image.height;
    // A maxSide of zero or less becomes a limit of 0, which refuses every image.
    const png_uint_32 limit = maxSide > 0 ? static_cast<png_uint_32>(maxSide) : 0;
    if (width == 0 || height == 0 || width > limit || height > limit) {
        error = std::to_string(width) + "x" + std::to_string(height) + " pixels, larger than " +
                std::to_string(limit) + "x" + std::to_string(limit);
        return false;
    }
    reader.image.format = PNG_FORMAT_RGBA;
    // The size depends on the format set just above: a 3x2 image in RGBA needs 3 × 2 × 4 = 24
    // bytes.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(reader.image));
    if (!png_image_finish_read(&reader.image, nullptr, pixels.data(), 0, nullptr)) {
        error = Reason(reader.image);
        return false;
    }
    // The caller's image is written only here, so a failed parse leaves it as it was.
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels = std::move(pixels);
    return true;
}

}  // namespace engine
