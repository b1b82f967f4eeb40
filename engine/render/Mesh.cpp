/*
 * Takes over a triangle list, trims it to whole triangles and computes its bounds once; the
 * destructor deletes the GL objects only while their own context is current.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include "engine/log/Log.h"
#include "engine/render/GpuContext.h"

namespace engine {

Mesh::Mesh(std::vector<Vertex> vertices, std::string name)
    : name_(std::move(name)), vertices_(std::move(vertices)) {
    if (vertices_.size() % 3 != 0) {
        Log::Error("Render", "mesh '" + name_ + "' has " + std::to_string(vertices_.size()) +
                                 " vertices, not whole triangles; the extra ones are dropped");
        vertices_.resize(vertices_.size() - vertices_.size() % 3);
    }
    if (vertices_.empty()) return;
    // Starts at a vertex rather than the origin, which would stretch the box of a mesh lying away
    // from it.
    bounds_ = Bounds{vertices_[0].position, vertices_[0].position};
    for (const Vertex& v : vertices_)
        bounds_.Encapsulate(v.position);
}

Mesh::~Mesh() {
    if (!gpu::IsCurrent(gpu_.generation)) return;
    glDeleteVertexArrays(1, &gpu_.vao);
    glDeleteBuffers(1, &gpu_.vbo);
}

}  // namespace engine
