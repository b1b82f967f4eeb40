#pragma once
// AnimationType: how an animated interface element (UGMaster) comes on screen and leaves it.

#include <cstdint>

namespace UG::UI {

enum class AnimationType : int32_t {
    alpha = 0,           // fades in place
    horizontalUp = 1,    // slides in from wherever it was, leaves upward
    horizontalDown = 2,  // slides in, leaves downward
    vertical = 3,        // slides in, leaves to the right
    popup = 4,           // grows from nothing while fading in, shrinks back to nothing
    popupAlert = 5,      // grows in like popup, shrinks to half size while fading out
};

}  // namespace UG::UI
