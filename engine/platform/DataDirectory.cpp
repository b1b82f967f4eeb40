#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

fs::path Choose(std::string_view cliValue) {
    if (!cliValue.empty()) return fs::path(cliValue);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "herdhop";
    fs::path home = HomeDirectory();
    if (home.empty()) return {};
    return home / ".local" / "share" / "herdhop";
}

}  // namespace

std::filesystem::path DataDirectory::Resolve(std::string_view cliValue) {
    fs::path dir = Choose(cliValue);
    if (dir.empty()) {
        Log::Error("Platform", "no data directory: give --data-dir, or set XDG_DATA_HOME or HOME");
        return {};
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        Log::Error("Platform", "cannot create the data directory " + dir.string() + ": " +
                                   (ec ? ec.message() : std::string("not a directory")));
        return {};
    }
    return dir;
}

}  // namespace engine
