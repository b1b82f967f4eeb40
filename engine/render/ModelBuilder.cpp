/*
 * Bakes each part's triangles into one growing vertex list, already moved and recoloured, and
 * hands that list to a Mesh in Build, after which the builder can start another model.
 */
#include "engine/render/ModelBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Math.h"

namespace engine {

glm::mat4 ModelBuilder::Pose(const glm::vec3& position, const glm::vec3& eulerDegrees,
                             const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(math::Euler(eulerDegrees));
    return glm::scale(m, scale);
}

ModelBuilder& ModelBuilder::Add(const Mesh& part, const glm::mat4& transform,
                                std::optional<glm::vec3> color) {
    // One negative scale axis gives a negative determinant; two give a positive one, which amounts
    // to a rotation and needs no swap.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const std::vector<Vertex>& src = part.vertices();
    vertices_.reserve(vertices_.size() + src.size());
    for (size_t i = 0; i + 2 < src.size(); i += 3) {
        Vertex tri[3] = {src[i], src[i + 1], src[i + 2]};
        for (Vertex& v : tri) {
            v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
            if (color) v.color = *color;
        }
        // A mirror turns the winding inside out; swapping two corners turns it back.
        if (mirrored) std::swap(tri[1], tri[2]);
        // Face normals are recomputed after the move: exact under any scale.
        const glm::vec3 n = glm::cross(tri[1].position - tri[0].position, tri[2].position - tri[0].position);
        const float len = glm::length(n);
        // A zero scale can flatten a face to a line or point, which has no normal to compute.
        if (len < 1e-12f) continue;
        for (Vertex& v : tri) {
            v.normal = n / len;
            vertices_.push_back(v);
        }
    }
    return *this;
}

MeshPtr ModelBuilder::Build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(vertices_), std::move(name));
    // A moved-from vector's contents are unspecified; clearing makes it certainly empty.
    vertices_.clear();
    return mesh;
}

}  // namespace engine
