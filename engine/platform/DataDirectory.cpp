#include "engine/platform/DataDirectory.h"

#include <SDL.h>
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

// SDL's preference folder for the game, which SDL creates (private to the user): only where SDL reads the
// same variables as Choose, so it is the same folder and no player's data moves. SDL would take an empty or a
// relative XDG_DATA_HOME, which the XDG rules ignore, and without HOME it does not ask the password database.
fs::path SdlPrefPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && !fs::path(xdg).is_absolute()) return {};
    if (const char* home = std::getenv("HOME"); !xdg && !(home && *home)) return {};
    char* pref = SDL_GetPrefPath("", "herdhop");
    if (!pref) return {};
    fs::path dir = fs::path(pref).lexically_normal();
    SDL_free(pref);
    return dir.has_filename() ? dir : dir.parent_path();  // SDL ends it with a '/'
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    auto normal = [](const fs::path& p) {
        fs::path n = p.lexically_normal();
        return n.has_filename() ? n : n.parent_path();
    };
    return normal(a) == normal(b);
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
    if (cliValue.empty()) {
        const fs::path pref = SdlPrefPath();
        if (!pref.empty() && SameFolder(pref, dir) && fs::is_directory(pref, ec)) return dir;
    }
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        Log::Error("Platform", "cannot create the data directory " + dir.string() + ": " +
                                   (ec ? ec.message() : std::string("not a directory")));
        return {};
    }
    return dir;
}

}  // namespace engine
