#pragma once
// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose functions the browser links
// directly.
#include <GLES3/gl3.h>

// The browser's GL is never desktop GL.
inline bool epoxy_is_desktop_gl() {
    return false;
}
