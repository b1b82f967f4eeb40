#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <functional>

#include "engine/render/MeshRenderer.h"

namespace engine {

void DrawBatcher::Collect(const std::vector<MeshRenderer*>& renderers) {
    items_.clear();
    for (MeshRenderer* r : renderers) {
        if (!r->mesh() || r->mesh()->vertexCount() == 0) continue;
        items_.push_back({r->mesh().get(), r->material().get(), r});
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        return std::less<const Material*>()(a.material, b.material);
    });
}

void DrawBatcher::Build(const Frustum& view, bool shadowCastersOnly, std::vector<glm::mat4>& instances,
                        std::vector<DrawBatch>& batches) const {
    DrawBatch* open = nullptr;
    for (const Item& item : items_) {
        if (shadowCastersOnly && !item.renderer->castShadows) continue;
        const glm::mat4& world = item.renderer->transform()->localToWorldMatrix();
        if (!view.Intersects(item.mesh->bounds().Transformed(world))) continue;
        if (!open || open->mesh != item.mesh || open->material != item.material) {
            batches.push_back({item.mesh, item.material, static_cast<int>(instances.size()), 0});
            open = &batches.back();
        }
        instances.push_back(world);
        ++open->count;
    }
}

}  // namespace engine
