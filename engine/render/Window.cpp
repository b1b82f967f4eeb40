#include "engine/render/Window.h"

#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/BoundedFile.h"
#include "engine/log/Log.h"
#include "engine/platform/AddressSanitizer.h"
#include "engine/render/GpuContext.h"
#ifndef __EMSCRIPTEN__
#include "engine/render/PngReader.h"
#endif

namespace engine {

namespace {

struct ContextAttempt {
    int profile;
    int major;
    int minor;
    int samples;
};

// Desktop 3.3 core first, with and without multisampling; GLES 3.0 where desktop GL is not offered.
constexpr ContextAttempt kAttempts[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 4},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0},
};

void SetAttributes(const ContextAttempt& a) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
}

// A frame that takes longer than this to draw is not waited for any more (a second).
constexpr GLuint64 kFenceTimeoutNs = 1000000000;

}  // namespace

#if HERD_ADDRESS_SANITIZER
// Mesa's software driver leaks a little per GL context, and D-Bus (which SDL opens under X11) keeps a buffer;
// neither is ours to fix, so sanitizer builds ignore them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libdbus-1.so\n";
}
#endif

namespace {
Window::CreateRefusal g_createRefusal;
}

void Window::SetCreateRefusalForTest(CreateRefusal refusal) {
    g_createRefusal = std::move(refusal);
}

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options) {
    Close();
    if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL video (and with it the GL driver) starts once and stays up for the process: unloading Mesa's driver
    // at every close costs time and loses track of its memory.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Render", std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // Likewise the GL library: SDL would unload it with the last GL window.
    static bool glLoaded = false;
    if (!glLoaded) glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;

    offscreen_ = options.offscreen;
    const ScreenRect place = ChoosePlacement(options);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden || options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string reasons;
    for (const ContextAttempt& attempt : kAttempts) {
        SetAttributes(attempt);
        const bool refused = g_createRefusal && g_createRefusal(place);
        window_ = refused
                      ? nullptr
                      : SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
        if (!window_) {
            reasons += std::string(" window: ") + SDL_GetError() + ";";
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = attempt.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        reasons += std::string(" context: ") + SDL_GetError() + ";";
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        Log::Error("Render",
                   "no OpenGL 3.3 or GLES 3.0 context (video driver '" +
                       std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
                       "'):" + reasons);
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    vsync_ = options.vsync;
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    if (!options.iconFile.empty()) SetIcon(options.iconFile);
    gpu::OnContextCreated();
    fullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // A window that opens fullscreen goes back to its place when the player leaves fullscreen.
    if (fullscreen_) windowedRect_ = place;
    RefreshSizes();
    NoteWindowedRect();
    quitRequested_ = false;
    Log::Info("Render", std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", drawable " +
                            std::to_string(drawable_.x) + "x" + std::to_string(drawable_.y));
    return true;
}

ScreenRect Window::ChoosePlacement(const WindowOptions& options) const {
    // Off-screen windows are exactly the size asked for: screenshots and tests rely on it.
    if (options.offscreen)
        return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    std::vector<ScreenRect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    ScreenRect place = WindowPlacement::Choose(options.remembered, options.width, options.height, displays);
    if (displays.empty()) place.x = place.y = SDL_WINDOWPOS_CENTERED;
    return place;
}

void Window::SetIcon(const std::string& file) {
#ifdef __EMSCRIPTEN__
    (void)file;  // a page's tab shows the site's own icon; the browser build carries no PNG decoder
#else
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Info("Render", "no window icon at " + file);
        return;
    }
    std::string error;
    const auto bytes = BoundedFile::Read(file, kMaxIconFileBytes, error);
    RgbaImage image;
    if (bytes && PngReader::Parse(*bytes, kMaxIconSide, image, error)) {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height,
                                                               32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(window_, icon);  // SDL copies the pixels
            SDL_FreeSurface(icon);
            hasIcon_ = true;
            return;
        }
        error = SDL_GetError();
    }
    Log::Error("Render", "window icon " + file + ": " + error + "; the window has none");
#endif
}

void Window::NoteWindowedRect() {
    if (!window_ || fullscreen_) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN))
        return;
    SDL_GetWindowPosition(window_, &windowedRect_.x, &windowedRect_.y);
    windowedRect_.w = size_.x;
    windowedRect_.h = size_.y;
}

bool Window::RecreateContext() {
    if (!window_) return false;
    if (context_) {
        if (frameFence_) glDeleteSync(static_cast<GLsync>(frameFence_));
        frameFence_ = nullptr;
        gpu::OnContextDestroyed();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    // The attributes of the attempt that made the first context are still set.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error("Render", std::string("the GL context could not be made again: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    gpu::OnContextCreated();
    Log::Info("Render", "a new GL context replaces the one the driver reset");
    return true;
}

void Window::Close() {
    if (context_ && frameFence_) glDeleteSync(static_cast<GLsync>(frameFence_));
    frameFence_ = nullptr;
    if (context_) {
        gpu::OnContextDestroyed();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    fullscreen_ = false;
    hasIcon_ = false;
}

void Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        if (handler) handler(event);
    }
}

void Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)
                RefreshSizes();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_MOVED)
                NoteWindowedRect();
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) SetFullscreen(!fullscreen_);
            break;
        default:
            break;
    }
}

void Window::SetFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error("Render", std::string("cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    RefreshSizes();
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::WaitForGpu() {
    if (!context_) return;
    // One frame in flight: wait for the frame before this one, then mark this one. The game's work on the
    // next frame overlaps the drawing of this one.
    if (frameFence_) {
        GLsync previous = static_cast<GLsync>(frameFence_);
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceTimeoutNs);
        glDeleteSync(previous);
    }
    frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Window::RefreshSizes() {
    if (!window_) return;
    SDL_GetWindowSize(window_, &size_.x, &size_.y);
    SDL_GL_GetDrawableSize(window_, &drawable_.x, &drawable_.y);
}

}  // namespace engine
