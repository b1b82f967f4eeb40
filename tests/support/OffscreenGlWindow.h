#pragma once
// For tests that draw: a hidden SDL window with an OpenGL 3.3 core context (SDL's off-screen driver under
// CTest), and a guard that keeps the leak checker off the GL driver's own allocations while it is alive.

#include <SDL.h>

#include "engine/platform/AddressSanitizer.h"

#if HERD_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace test_support {

// Mesa keeps a few one-off allocations of its shader compiler for the life of the process; they are not ours
// to free, so the leak checker ignores what is allocated while the GL driver is in use.
struct DriverAllocationsIgnored {
#if HERD_ADDRESS_SANITIZER
    DriverAllocationsIgnored() {
        __lsan_disable();
    }
    ~DriverAllocationsIgnored() {
        __lsan_enable();
    }
#endif
};

// Leaves `window` or `context` null when the platform has no GL; tests skip then.
struct OffscreenGlWindow {
    OffscreenGlWindow(const char* title, int w, int h) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow(title, 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~OffscreenGlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    OffscreenGlWindow(const OffscreenGlWindow&) = delete;
    OffscreenGlWindow& operator=(const OffscreenGlWindow&) = delete;

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

}  // namespace test_support
