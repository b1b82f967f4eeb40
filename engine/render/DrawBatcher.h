#pragma once
// DrawBatcher: turns the list of mesh renderers into instanced draws, one per (mesh, material) pair seen by a
// view. It touches no GL, so batching is tested headless. Its lists keep their capacity from frame to frame:
// steady frames allocate nothing.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Frustum.h"

namespace engine {

class Mesh;
class MeshRenderer;
struct Material;

struct DrawBatch {
    Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int first = 0;  // index of the first instance matrix
    int count = 0;
};

class DrawBatcher {
  public:
    // Takes the renderers of this frame (active, enabled, with a mesh), grouped by mesh and material: the
    // groups in the order of their first renderer in the list, each group in the list's order, so that what
    // overlaps draws in the same order on every run, wherever the meshes and materials sit in memory.
    void Collect(const std::vector<MeshRenderer*>& renderers);
    // Appends the renderers inside `view` to `instances` (their world matrices) and one batch per run of
    // equal mesh and material to `batches`. Only shadow casters with `shadowCastersOnly`.
    void Build(const Frustum& view, bool shadowCastersOnly, std::vector<glm::mat4>& instances,
               std::vector<DrawBatch>& batches) const;
    int collected() const { return static_cast<int>(items_.size()); }

  private:
    struct Item {
        Mesh* mesh;
        const Material* material;
        MeshRenderer* renderer;
        int order;       // its place in the list of renderers
        int groupOrder;  // the place of the first renderer with its mesh and material
    };
    std::vector<Item> items_;
};

}  // namespace engine
