/*
 * Turns an image's colours and rectangle into one shape in the mesh, or none when neither fill nor
 * outline would show.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine::ui {

void Image::Populate(UiMesh& mesh, const RectTransform::Placement& placement, float groupAlpha) {
    glm::vec4 color = DrawColor(groupAlpha);
    glm::vec4 outline = outlineColor_ * tint();
    outline.a *= crossFadeAlpha() * groupAlpha;
    if (color.a <= 0.0f && (outlineWidth_ <= 0.0f || outline.a <= 0.0f)) return;
    const Rect& r = placement.rect;
    // On a 100 x 40 rectangle a radius of 50 becomes 20.
    float radius = std::clamp(cornerRadius_, 0.0f, std::min(r.width, r.height) * 0.5f);
    mesh.AddShape(placement.toCanvas, r, shape_, color, radius, outlineWidth_, outline);
}

}  // namespace engine::ui
