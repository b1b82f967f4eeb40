#pragma once
// The self player's steering input this frame, as a drag: the pointer's drag while it is held (and not on a
// button), plus the steering keys (Left / Right) and a gamepad's left stick turned into the drag a finger
// moving at kKeyDragSpeed would make, scaled by the player's steering sensitivity (settings.sensitivity).
// Both go through the animal's damped steering alike.

#include <glm/vec2.hpp>

namespace Dustvane::Script {

// Canvas units per second that a fully held steering key (or stick) drags by: about a screen width a second.
inline constexpr float kKeyDragSpeed = 1100.0f;

glm::vec2 SteerDrag();

}  // namespace Dustvane::Script
