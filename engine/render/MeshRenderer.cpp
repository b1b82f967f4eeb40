/*
 * Resolves the material and world bounds that a renderer reports, with a shared default material
 * and a point-sized box as fallbacks.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

const MaterialPtr& MeshRenderer::material() const {
    static const MaterialPtr kDefault = Material::Make("Default");
    return material_ ? material_ : kDefault;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh_) {
        const glm::vec3 p = transform()->position();
        return Bounds{p, p};
    }
    return mesh_->bounds().Transformed(transform()->localToWorldMatrix());
}

}  // namespace engine
