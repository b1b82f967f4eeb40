#pragma once
// Rotate: a spinner. Every frame the object turns about its own axes by eulerAngles × speed degrees per
// second of game time.

#include <glm/glm.hpp>

#include "engine/core/World.h"

class Rotate : public engine::Behaviour<Rotate> {
  public:
    float speed = 0;
    glm::vec3 eulerAngles{0.0f};  // degrees per second at speed 1

    void Update() override;
};
