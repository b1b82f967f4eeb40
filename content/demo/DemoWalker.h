#pragma once
// DemoWalker: walks its character mover round a circle under gravity, for the physics demo scene.

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace content::demo {

class DemoWalker : public engine::Behaviour<DemoWalker> {
  public:
    glm::vec3 center{0.0f};
    float radius = 6.0f;
    float speed = 4.0f;  // units per second along the circle

    void Update() override;

  private:
    float angle_ = 0.0f;
    float fallSpeed_ = 0.0f;
};

}  // namespace content::demo
