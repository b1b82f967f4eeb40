#pragma once
// The leap arc.

#include <glm/vec3.hpp>

class MathParabola {
  public:
    // The point at progress t (0 at start, 1 at end) of the arc from start to end that rises `height` above
    // the straight line at its middle. The horizontal motion and the base height are clamped to the end
    // points; the lift is not, so past t = 1 the point sinks below end.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);
};
