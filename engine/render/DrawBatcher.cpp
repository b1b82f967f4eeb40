#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "engine/render/MeshRenderer.h"

namespace engine {

void DrawBatcher::Collect(const std::vector<MeshRenderer*>& renderers) {
    items_.clear();
    for (MeshRenderer* r : renderers) {
        if (!r->mesh() || r->mesh()->vertexCount() == 0) continue;
        items_.push_back({r->mesh().get(), r->material().get(), r, static_cast<int>(items_.size())});
    }
    // Grouped by mesh and material, each group in the list's order...
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        return a.order < b.order;
    });
    groups_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0 && items_[i].mesh == items_[i - 1].mesh && items_[i].material == items_[i - 1].material)
            ++groups_.back().count;
        else
            groups_.push_back({items_[i].order, i, 1});
    }
    // ...then the groups in the order of their first renderer, not of their addresses.
    std::sort(groups_.begin(), groups_.end(),
              [](const Group& a, const Group& b) { return a.first < b.first; });
    sorted_.clear();
    for (const Group& g : groups_)
        sorted_.insert(sorted_.end(), items_.begin() + static_cast<std::ptrdiff_t>(g.start),
                       items_.begin() + static_cast<std::ptrdiff_t>(g.start + g.count));
    items_.swap(sorted_);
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
