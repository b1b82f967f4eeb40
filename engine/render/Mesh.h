#pragma once
// Mesh: a flat-shaded triangle list (three vertices per face, each with the face normal and a colour) built
// in code. Meshes are shared between renderers; their GL buffers are made on first draw, so meshes can be
// built and inspected with no GL context at all.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 color{1.0f};
};

// GL names of an uploaded mesh; only the Renderer reads or writes these.
struct MeshGpu {
    unsigned vao = 0;
    unsigned vbo = 0;
    int generation = -1;  // the GL context generation they belong to (GpuContext.h)
};

class Mesh {
  public:
    // `vertices` is a triangle list: its size must be a multiple of three.
    explicit Mesh(std::vector<Vertex> vertices, std::string name = "Mesh");
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return vertexCount() / 3; }
    // Local-space box around every vertex.
    const Bounds& bounds() const { return bounds_; }

    MeshGpu& gpu() { return gpu_; }

  private:
    std::string name_;
    std::vector<Vertex> vertices_;
    Bounds bounds_;
    MeshGpu gpu_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
