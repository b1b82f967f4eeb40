/*
 * Collect sorts the frame's drawable renderers into groups, and Build then walks that order once
 * per view, culling and merging neighbours into batches. The items hold raw pointers, so
 * renderers, meshes and materials must stay alive until the last Build that follows a Collect.
 */
#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <functional>

#include "engine/render/MeshRenderer.h"

namespace engine {

void DrawBatcher::Collect(const std::vector<MeshRenderer*>& renderers) {
    items_.clear();
    for (MeshRenderer* r : renderers) {
        if (!r->mesh() || r->mesh()->vertexCount() == 0) continue;
        const int order = static_cast<int>(items_.size());
        items_.push_back({r->mesh().get(), r->material().get(), r, order, order});
    }
    // Grouped by mesh and material...
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        return a.order < b.order;
    });
    // ...then the groups in the order of their first renderer, not of their addresses.
    for (size_t i = 0; i < items_.size(); ++i) {
        const bool sameGroup =
            i > 0 && items_[i].mesh == items_[i - 1].mesh && items_[i].material == items_[i - 1].material;
        // The first sort breaks ties by list order, so a run starts with its earliest renderer.
        // For renderers A, B, A the orders are 0, 1, 2 and the group orders A 0, B 1, A 0, which
        // the second sort turns into A, A, B.
        items_[i].groupOrder = sameGroup ? items_[i - 1].groupOrder : items_[i].order;
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.groupOrder != b.groupOrder ? a.groupOrder < b.groupOrder : a.order < b.order;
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
            // Opened only after an item passes culling, so no batch is empty. Its first index
            // counts matrices already in the list, which lets several views append to one.
            batches.push_back({item.mesh, item.material, static_cast<int>(instances.size()), 0});
            open = &batches.back();
        }
        instances.push_back(world);
        ++open->count;
    }
}

}  // namespace engine
