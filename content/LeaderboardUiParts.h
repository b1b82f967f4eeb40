/*
 * Creates interface rectangles and puts images and texts on them. Rect is the base that Stretch
 * builds on, and Fill and Label each add one component to the rectangle they are given and return
 * it for further settings. Images and labels made here switch raycasts off, so they do not catch
 * pointer input.
 */
#pragma once
// Small builders for the leaderboard's interface objects: rectangles, shapes and labels in canvas units.

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"

namespace content::leaderboard_parts {

// A rectangle under `parent`, anchored at `anchor` of the parent, its pivot at its centre.
inline engine::ui::RectTransform* Rect(engine::Transform* parent, const std::string& name, glm::vec2 anchor,
                                       glm::vec2 position, glm::vec2 size) {
    engine::GameObject* go = engine::World::Current().CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    // Equal minimum and maximum anchors make the size delta the rectangle's actual size.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

inline engine::ui::RectTransform* Stretch(engine::Transform* parent, const std::string& name,
                                          float inset = 0) {
    auto* rt = Rect(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->StretchToParent();
    // On stretched anchors the size delta is added to the parent's size. An inset of 8 gives -16
    // on each axis, which is 8 off every side.
    rt->SetSizeDelta({-2 * inset, -2 * inset});
    return rt;
}

inline engine::ui::Image* Fill(engine::ui::RectTransform* rt, engine::ui::Shape shape, const glm::vec4& color,
                               float corner = 0, float outline = 0,
                               const glm::vec4& outlineColor = {0, 0, 0, 1}) {
    auto* image = rt->gameObject()->AddComponent<engine::ui::Image>();
    image->SetShape(shape);
    image->SetColor(color);
    image->SetCornerRadius(corner);
    // An outline of 0 leaves the image's own outline setting untouched, and outlineColor then has
    // no effect.
    if (outline > 0) image->SetOutline(outline, outlineColor);
    image->SetRaycastTarget(false);
    return image;
}

inline engine::ui::Text* Label(engine::ui::RectTransform* rt, const std::string& text, float size,
                               engine::ui::TextAnchor alignment, const glm::vec4& color) {
    auto* label = rt->gameObject()->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    // Size 60 may shrink to 24, while size 20 stops at 10 instead of 8.
    label->SetBestFit(true, std::max(10.0f, size * 0.4f), size);  // a longer translation shrinks to fit
    label->SetAlignment(alignment);
    label->SetColor(color);
    label->SetWrap(false);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace content::leaderboard_parts
