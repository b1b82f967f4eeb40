/*
 * Checks a link and then passes it to the platform opener, or to the test launcher when one is
 * set. The check comes before that choice, so tests meet the same refusals as players.
 */
#include "engine/platform/Browser.h"

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

constexpr const char* kTag = "Browser";
constexpr std::string_view kScheme = "https://";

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
    // substr stops at the end of a shorter text, so no length check is needed. The comparison is
    // case-sensitive: a scheme in capitals is refused.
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
        // Cut to 200 characters, with the others masked as '?', so a refused link cannot put line
        // breaks or control codes into the log.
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

void Browser::SetLauncherForTest(Launcher launcher) {
    TestLauncher() = std::move(launcher);
}

}  // namespace engine
