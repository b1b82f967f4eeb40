#pragma once
// RenderSettings: the look of the space around the scene — the sky gradient behind everything and the fog
// that fades distant things into the horizon. A Camera carries one.

#include <glm/glm.hpp>

namespace engine {

struct RenderSettings {
    glm::vec3 skyTopColor{0.30f, 0.58f, 0.93f};
    glm::vec3 skyHorizonColor{0.78f, 0.89f, 0.98f};
    // Below the horizon the sky fades to this (seen only past the end of the ground).
    glm::vec3 skyGroundColor{0.62f, 0.74f, 0.62f};
    bool fog = true;
    glm::vec3 fogColor{0.78f, 0.89f, 0.98f};
    float fogStart = 40.0f;  // world units from the camera where fog begins
    float fogEnd = 160.0f;   // and where it hides everything
};

}  // namespace engine
