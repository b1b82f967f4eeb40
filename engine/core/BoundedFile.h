#pragma once
// BoundedFile: reads a whole file the game did not write (a sound, the window's icon) into memory, but only a
// regular file and only up to a size the caller names. A FIFO, a device or a directory where a file should be
// is refused before a byte is read (a FIFO would block, /dev/zero would never end), and so is a file larger
// than the cap.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class BoundedFile {
  public:
    // The file's bytes; nothing, with the reason in `error` ("is not a regular file", "is larger than ..."),
    // when it cannot be read whole within `maxBytes`.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& file, size_t maxBytes,
                                                    std::string& error);
};

}  // namespace engine
