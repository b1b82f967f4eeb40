/*
 * Checks a link, a local document or a site path, then hands it to the platform opener. Each way
 * in validates first, and a refusal is logged and returns false before any launch. A launcher set
 * through SetLauncherForTest receives the argument list in place of Platform::OpenLink.
 */
#include "engine/platform/Browser.h"

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

constexpr const char* kTag = "Browser";
constexpr std::string_view kScheme = "https://";

// Empty until a test sets one; an empty std::function tests false, so callers fall through to the
// platform.
Browser::Launcher& TestLauncher() {
    static Browser::Launcher launcher;
    return launcher;
}

// Printable ASCII without the space: what a link may hold once percent-encoded.
bool IsLinkCharacter(char c) {
    return c > 0x20 && c < 0x7f;
}

}  // namespace

bool Browser::IsAllowed(std::string_view url) {
    if (url.substr(0, kScheme.size()) != kScheme) return false;
    std::string_view rest = url.substr(kScheme.size());
    if (rest.empty() || rest.front() == '/') return false;  // no host
    for (char c : url)
        if (!IsLinkCharacter(c)) return false;
    return true;
}

bool Browser::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        std::string shown;
        // The refused text is cut to 200 characters and its other bytes become '?', so it cannot
        // break up the log line.
        for (char c : url.substr(0, 200))
            shown += IsLinkCharacter(c) ? c : '?';
        Log::Error(kTag, "refused to open \"" + shown + "\": only plain https:// links are opened");
        return false;
    }
    const std::vector<std::string> argv = {"xdg-open", std::string(url)};
    if (TestLauncher()) return TestLauncher()(argv);
    Log::Info(kTag, "opening " + std::string(url));
    return Platform::OpenLink(url);
}

bool Browser::OpenFile(const std::filesystem::path& file) {
    const std::string text = file.string();
    bool plain = file.is_absolute() && !text.empty();
    // Spaces and bytes from 0x80 up pass, so UTF-8 names work; without the cast a signed char
    // would make those bytes negative and refuse them.
    for (char c : text)
        plain = plain && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    std::error_code ec;
    if (!plain || !std::filesystem::is_regular_file(file, ec)) {
        Log::Error(kTag, "refused to open \"" +
                             (plain ? text : std::string("a path with control characters")) +
                             "\": not a document on this machine");
        return false;
    }
    if (Platform::kBrowser) return false;
    const std::vector<std::string> argv = {"xdg-open", text};
    if (TestLauncher()) return TestLauncher()(argv);
    Log::Info(kTag, "opening " + text);
    return Platform::OpenLink(text);
}

bool Browser::OpenOnSite(std::string_view path) {
    bool allowed = path.size() > 1 && path[0] == '/' && path[1] != '/';
    for (char c : path)
        allowed = allowed && IsLinkCharacter(c);
    if (!allowed) {
        Log::Error(kTag, "refused to open a site path that is not one: only /... paths of link characters");
        return false;
    }
    // Relative to the page, so that a site served from a folder finds its own copy.
    const std::string link = "." + std::string(path);
    // Asked before the platform check, so a desktop test still sees the link: "/assets/a" arrives
    // as "./assets/a".
    if (TestLauncher()) return TestLauncher()({"window.open", link});
    if (!Platform::kBrowser) return false;
    return Platform::OpenLink(link);
}

void Browser::SetLauncherForTest(Launcher launcher) {
    TestLauncher() = std::move(launcher);
}

}  // namespace engine
