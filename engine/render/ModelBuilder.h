#pragma once
// ModelBuilder: composes transformed parts, each in its own colour, into one flat-shaded mesh — one draw per
// bird, rider, tree or rock instead of one per part.
//
//     ModelBuilder b;
//     b.Add(*MeshShapes::Sphere(0.6f), ModelBuilder::Pose({0, 1, 0}, {}, {1, 0.9f, 1.2f}), kCream);
//     b.Add(*MeshShapes::Cone(0.1f, 0.3f), ModelBuilder::Pose({0, 1.2f, 0.7f}, {90, 0, 0}), kOrange);
//     MeshPtr bird = b.Build("Bird");

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class ModelBuilder {
  public:
    // A part's placement: position, Euler degrees (engine order) and scale.
    static glm::mat4 Pose(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                          const glm::vec3& scale = glm::vec3(1.0f));

    // Adds `part` moved by `transform`; with a colour every vertex takes it, else the part keeps its own.
    // Mirrored parts (negative scale) keep facing outward.
    ModelBuilder& Add(const Mesh& part, const glm::mat4& transform,
                      std::optional<glm::vec3> color = std::nullopt);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // The composed mesh; the builder is empty afterwards.
    MeshPtr Build(std::string name);

  private:
    std::vector<Vertex> vertices_;
};

}  // namespace engine
