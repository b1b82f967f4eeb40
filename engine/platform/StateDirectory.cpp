/*
 * Finds the per-user folder for state files from the environment, then carries files over from the
 * data directory one by one. Resolve falls back to the data directory when no such folder can be
 * had, and passing that result on as the target makes the move a no-op. Neither step throws for a
 * file system error it meets: Resolve gives a reason through its pointer, and the move collects
 * one line per failed file.
 */
#include "engine/platform/StateDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/platform/Platform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path HomeDirectory() {
    // An empty HOME counts as unset, so the user database is asked next.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

fs::path Choose() {
    // With XDG_STATE_HOME=/var/s the result is /var/s/herdhop; with "s" or an empty value the home
    // directory decides.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "herdhop";
    fs::path home = HomeDirectory();
    if (home.empty()) return {};
    return home / ".local" / "state" / "herdhop";
}

// Compares what the paths lead to, so a link to the same folder matches. A path that does not
// exist gives an error and counts as different.
bool SameDirectory(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// Across file systems a rename fails: the file is copied (never over one already there) and the old one
// removed once the copy is complete.
bool MoveFile(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    // A rename replaces an existing target without asking, so the caller must check for one first.
    fs::rename(from, to, ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) {
        *error = ec.message();
        return false;
    }
    fs::copy_file(from, to, fs::copy_options::none, ec);
    // If the removal fails, both copies remain and the move counts as failed; the next run then
    // keeps the target and leaves the old file.
    if (!ec) fs::remove(from, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    return true;
}

}  // namespace

fs::path StateDirectory::Resolve(std::string_view cliDataDir, const fs::path& dataDir, std::string* problem) {
    if (!cliDataDir.empty() || Platform::kBrowser) return dataDir;
    const fs::path dir = Choose();
    std::error_code ec;
    if (dir.empty()) {
        if (problem) *problem = "no state directory: neither XDG_STATE_HOME nor HOME is set";
        return dataDir;
    }
    // Noted before creation, so that only a folder made here has its permissions narrowed.
    const bool existed = fs::is_directory(dir, ec);
    if (!existed) fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        if (problem)
            *problem = "cannot create the state directory " + dir.string() + ": " +
                       (ec ? ec.message() : std::string("not a directory"));
        return dataDir;
    }
    // The log names the player: the folder is the player's own, as the data directory is.
    if (!existed) fs::permissions(dir, fs::perms::owner_all, ec);
    return dir;
}

StateDirectory::MoveReport StateDirectory::MoveFromDataDirectory(const fs::path& dataDir,
                                                                 const fs::path& stateDir) {
    MoveReport report;
    if (dataDir.empty() || stateDir.empty() || SameDirectory(dataDir, stateDir)) return report;
    for (std::string_view name : kStateFiles) {
        const fs::path from = dataDir / name;
        const fs::path to = stateDir / name;
        std::error_code ec;
        // The link itself is examined, not its target, so even a dangling link is found and
        // reported below.
        const fs::file_status status = fs::symlink_status(from, ec);
        if (ec || !fs::exists(status)) continue;
        if (fs::exists(fs::symlink_status(to, ec))) continue;  // the state directory's own copy wins
        if (!fs::is_regular_file(status)) {
            report.errors.push_back(from.string() + " is not a plain file; it stays where it is");
            continue;
        }
        std::string error;
        if (MoveFile(from, to, &error))
            report.moved.emplace_back(name);
        else
            report.errors.push_back("cannot move " + from.string() + " to " + stateDir.string() + ": " +
                                    error);
    }
    return report;
}

}  // namespace engine
