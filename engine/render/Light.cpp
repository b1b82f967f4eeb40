/*
 * Picks the front registered light and takes its direction from the transform's forward axis.
 */
#include "engine/render/Light.h"

namespace engine {

Light* Light::main() {
    auto& lights = Registry<Light>::items();
    return lights.empty() ? nullptr : lights.front();
}

glm::vec3 Light::direction() const {
    return glm::normalize(transform()->forward());
}

}  // namespace engine
