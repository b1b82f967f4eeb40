#pragma once
// DataFile: the game's own files in its data directory, read and written so that nothing placed there can
// redirect a write or stall a read. Writes never follow a symbolic link: a replaced file is written to a
// fresh temp file beside it (created exclusively, so a pre-placed link or file of that name is never
// opened) and renamed over the old entry; an appended file is opened without following links. Reads take
// regular files only, up to a size cap, and never wait on a FIFO or a device. What stands where a file
// should be and is not one (a link, a FIFO, a device, a folder) can be moved aside under a free name.
//
// This sits below the log: it reports problems in its return values, and callers log them.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What stands at a path, looked at without following a link.
enum class FileKind { Missing, Regular, Link, Directory, Fifo, Device, Socket, Other };

struct FileRead {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Failed };
    Status status = Status::Missing;
    FileKind kind = FileKind::Missing;
    std::string text;     // the whole file when Ok
    std::string problem;  // why it was not read, in words ("is a FIFO", "holds 20 MB, more than 16 MB")
};

class DataFile {
  public:
    static FileKind KindOf(const std::filesystem::path& file);
    // "a symbolic link", "a FIFO", ... for log lines.
    static const char* Describe(FileKind kind);

    // Reads a regular file of at most maxBytes. Never follows a link, never blocks on a FIFO or a device.
    static FileRead Read(const std::filesystem::path& file, size_t maxBytes);

    // A name beside `file` that is free now: <file>.<what>-<UTC time>, then -2, -3 ... after it.
    static std::filesystem::path AsideName(const std::filesystem::path& file, std::string_view what);
    // Renames whatever stands at `file` to a free name beside it (never replacing anything there); the new
    // path, or nothing with `error` set.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string_view what, std::string* error);

    // Called with the temp file after it is written and synced, before it replaces the file; false aborts.
    using BeforeReplace = std::function<bool(const std::filesystem::path& tempFile)>;
    // Replaces `file` with `data`: a temp file created exclusively beside it, synced, renamed over it, the
    // folder synced. A link at `file` is replaced, never written through. False with `error` set when it
    // failed; the old file is then untouched and no temp file is left.
    static bool WriteReplacing(const std::filesystem::path& file, std::string_view data, std::string* error,
                               const BeforeReplace& beforeReplace = {});

    // Opens `file` for appending, creating it (mode 0644). A link, FIFO, device or folder there is moved
    // aside first and `movedAside` says where; the open never follows a link. -1 with `error` set on failure.
    static int OpenForAppend(const std::filesystem::path& file, std::string* error,
                             std::filesystem::path* movedAside);

    // The prefix of the temp files WriteReplacing makes for `file`: "<name>.tmp-".
    static std::string TempPrefix(const std::filesystem::path& file);
};

}  // namespace engine
