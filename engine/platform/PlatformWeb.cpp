#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

// The page side of this seam is web/platform.js (linked with --pre-js): it mounts the data directory on
// IndexedDB, unlocks and suspends the audio, owns the hidden text field and calls the functions below.

// The page's side of the calls below.
EM_JS(void, herd_page_persist, (), {
    if (Module.herdPersist) Module.herdPersist();
});
EM_JS(void, herd_page_open_link, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });
EM_JS(void, herd_page_text_input, (int active), {
    if (Module.herdTextInput) Module.herdTextInput(active != 0);
});
EM_JS(void, herd_page_vibrate, (const int* pattern, int count), {
    if (Module.herdVibrate)
        Module.herdVibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
EM_JS(void, herd_page_first_frame, (), {
    if (Module.herdFirstFrame) Module.herdFirstFrame();
});

namespace engine {
namespace {

std::function<bool()>& FrameFunction() {
    static std::function<bool()> frame;
    return frame;
}

std::function<void(bool)>& VisibilityHandler() {
    static std::function<void(bool)> handler;
    return handler;
}

Platform::Inspector& TheInspector() {
    static Platform::Inspector inspector;
    return inspector;
}

std::function<void(bool)>& GraphicsHandler() {
    static std::function<void(bool)> handler;
    return handler;
}

int64_t g_vibrations = 0;
Platform::Insets g_safeArea;

void RunOneFrame(void*) {
    static bool first = true;
    const bool going = FrameFunction()();
    // The page times its start to the first frame the game has drawn.
    if (first) herd_page_first_frame();
    first = false;
    if (!going) emscripten_cancel_main_loop();
}

// Returning true prevents the default, which for a lost context says that the page wants it back.
EM_BOOL OnContextLost(int, const void*, void*) {
    if (auto& handler = GraphicsHandler()) handler(false);
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    if (auto& handler = GraphicsHandler()) handler(true);
    return EM_TRUE;
}

// Length of the longest prefix of `text` that fits `limit` bytes without splitting a UTF-8 sequence.
size_t Utf8Prefix(const char* text, size_t length, size_t limit) {
    if (length <= limit) return length;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

}  // namespace

void Platform::RunFrames(std::function<bool()> frame) {
    FrameFunction() = std::move(frame);
    // The display refresh paces the frames; the last argument keeps this stack alive and never returns.
    emscripten_set_main_loop_arg(RunOneFrame, nullptr, 0, 1);
}

void Platform::SetVisibilityHandler(std::function<void(bool)> handler) {
    VisibilityHandler() = std::move(handler);
}

void Platform::PersistDataDirectory() {
    herd_page_persist();
}

bool Platform::OpenLink(std::string_view url) {
    const std::string link(url);
    herd_page_open_link(link.c_str());
    return true;
}

void Platform::SetTextInput(bool active) {
    active ? SDL_StartTextInput() : SDL_StopTextInput();
    herd_page_text_input(active ? 1 : 0);
}

void Platform::FetchFile(const std::string& url, const std::string& path, std::function<void(bool)> done) {
    // The callback travels through the page as a pointer and is freed by whichever answer comes.
    auto* callback = new std::function<void(bool)>(std::move(done));
    emscripten_async_wget2(
        url.c_str(), path.c_str(), "GET", "", callback,
        [](unsigned, void* arg, const char*) {
            std::unique_ptr<std::function<void(bool)>> owned(static_cast<std::function<void(bool)>*>(arg));
            if (*owned) (*owned)(true);
        },
        [](unsigned, void* arg, int) {
            std::unique_ptr<std::function<void(bool)>> owned(static_cast<std::function<void(bool)>*>(arg));
            if (*owned) (*owned)(false);
        },
        nullptr);
}

void Platform::SetInspector(Inspector inspector) {
    TheInspector() = std::move(inspector);
}

void Platform::SetGraphicsHandler(std::function<void(bool)> handler) {
    static bool listening = false;
    GraphicsHandler() = std::move(handler);
    if (listening) return;
    listening = true;
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, OnContextRestored);
}

void Platform::Vibrate(std::initializer_list<int> pattern) {
    ++g_vibrations;
    herd_page_vibrate(pattern.begin(), static_cast<int>(pattern.size()));
}

int64_t Platform::vibrations() {
    return g_vibrations;
}

Platform::Insets Platform::SafeAreaInsets() {
    return g_safeArea;
}

}  // namespace engine

// Called by web/platform.js.
extern "C" {

// The answer lives until the next question.
EMSCRIPTEN_KEEPALIVE const char* herd_web_inspect(const char* request) {
    static std::string answer;
    answer = engine::TheInspector() ? engine::TheInspector()(request) : std::string();
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void herd_web_visibility(int visible) {
    if (auto& handler = engine::VisibilityHandler()) handler(visible != 0);
}

// Text typed into the hidden field, as the keyboard's text events (at most 31 bytes each).
EMSCRIPTEN_KEEPALIVE void herd_web_text(const char* utf8) {
    size_t length = std::strlen(utf8);
    while (length > 0) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        size_t n = engine::Utf8Prefix(utf8, length, sizeof(e.text.text) - 1);
        if (n == 0) break;
        std::memcpy(e.text.text, utf8, n);
        SDL_PushEvent(&e);
        utf8 += n;
        length -= n;
    }
}

// The page's env(safe-area-inset-*) in CSS pixels, at start and whenever the screen turns or resizes.
EMSCRIPTEN_KEEPALIVE void herd_web_safe_area(float top, float right, float bottom, float left) {
    engine::g_safeArea = {top, right, bottom, left};
}

// A key of the hidden field that edits rather than types: 0 Backspace, 1 Return.
EMSCRIPTEN_KEEPALIVE void herd_web_key(int key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key == 0 ? SDLK_BACKSPACE : SDLK_RETURN;
    e.key.keysym.scancode = key == 0 ? SDL_SCANCODE_BACKSPACE : SDL_SCANCODE_RETURN;
    SDL_PushEvent(&e);
    // The page's key is a press and a release: a key left down would repeat (a held Backspace deletes on).
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}
}
