#pragma once
// Material: how a mesh's surface looks. Materials are shared: renderers that hold the same Material draw
// together in one instanced call, and "setting the material" of a renderer swaps which one it holds.

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

struct Material {
    std::string name = "Material";
    // Multiplies the mesh's vertex colours.
    glm::vec3 color{1.0f};
    // Added after lighting (a highlight glow); colour × strength, so strength 0 turns it off.
    glm::vec3 emissionColor{1.0f, 0.85f, 0.3f};
    float emissionStrength = 0.0f;

    static std::shared_ptr<Material> Make(std::string name, const glm::vec3& color = glm::vec3(1.0f),
                                          const glm::vec3& emission = glm::vec3(0.0f),
                                          float strength = 0.0f) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        m->emissionColor = emission;
        m->emissionStrength = strength;
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
