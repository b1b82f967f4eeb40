#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

extern char** environ;

namespace engine {

void Platform::RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
}

void Platform::SetVisibilityHandler(std::function<void(bool)>) {}

void Platform::PersistDataDirectory() {}

// Starts the opener without a shell and reaps it on a helper thread, so it never lingers as a zombie.
// SDL_OpenURL would do the same with a double fork, but it forks the whole game, changes the environment in
// the forked child, and reports success even when no opener could be started; posix_spawnp tells that
// failure.
bool Platform::OpenLink(std::string_view url) {
    const std::string link(url);
    char opener[] = "xdg-open";
    char* argv[] = {opener, const_cast<char*>(link.c_str()), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("Browser", std::string("cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void Platform::SetTextInput(bool active) {
    active ? SDL_StartTextInput() : SDL_StopTextInput();
}

void Platform::FetchFile(const std::string&, const std::string&, std::function<void(bool)> done) {
    if (done) done(false);
}

void Platform::SetInspector(Inspector) {}

void Platform::SetGraphicsHandler(std::function<void(bool)>) {}

Platform::Insets Platform::SafeAreaInsets() {
    return {};
}

namespace {
int64_t g_vibrations = 0;
}  // namespace

void Platform::Vibrate(std::initializer_list<int>) {
    ++g_vibrations;
}

int64_t Platform::vibrations() {
    return g_vibrations;
}

}  // namespace engine
