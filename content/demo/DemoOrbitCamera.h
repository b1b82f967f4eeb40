#pragma once
// DemoOrbitCamera: circles its camera round a point, looking at it, for the engine's demo scenes.

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace content::demo {

class DemoOrbitCamera : public engine::Behaviour<DemoOrbitCamera> {
  public:
    glm::vec3 target{0.0f};
    float distance = 22.0f;
    float height = 12.0f;
    float degreesPerSecond = 12.0f;

    void LateUpdate() override;

  private:
    float angle_ = 200.0f;
};

}  // namespace content::demo
