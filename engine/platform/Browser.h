#pragma once
// Opens a link in the system web browser (in a browser build: a new tab). Only https:// links are opened; on
// the desktop the link goes to the platform opener (xdg-open) as a single argument of a process started
// without a shell, so no character in it can turn into a command.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Browser {
  public:
    // True when the opener was started. Anything that is not a plain https:// link (another scheme, no
    // host, spaces, control or non-ASCII characters) is refused and logged.
    static bool Open(std::string_view url);
    // The check Open applies.
    static bool IsAllowed(std::string_view url);
    // Opens a document on this machine (the desktop's default viewer, through xdg-open): only an absolute
    // path to a plain file, with no control characters. Never in a browser build. True when the opener
    // started.
    static bool OpenFile(const std::filesystem::path& file);
    // In a browser build: opens a path of the game's own site ("/assets/..."), relative to the page, in a new
    // tab. Only a path of link characters that starts with one '/'. False on the desktop.
    static bool OpenOnSite(std::string_view path);

    // Tests: receives the argv Open and OpenFile would start (OpenOnSite: "window.open" and the relative
    // link) instead of starting it; returns whether the launch worked.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncherForTest(Launcher launcher);
};

}  // namespace engine
