#pragma once
// DevelopmentBuild: whether this is a development build, and the keys of the developer tools. CMake's
// HERD_DEVELOPMENT_BUILD option (on unless a shipping build turns it off) sets it. A shipping build has no
// tuning panel in its interface, never opens the developer overlay and lists neither key in --help.

#ifndef HERD_DEVELOPMENT_BUILD
#define HERD_DEVELOPMENT_BUILD 1
#endif

class DevelopmentBuild {
  public:
    static constexpr bool enabled = HERD_DEVELOPMENT_BUILD != 0;
    // SDL key names, as Input::GetKeyDown and the input scripts' `key NAME` take them.
    static constexpr const char* kTuningPanelKey = "F2";
    static constexpr const char* kOverlayKey = "F3";
};
