/*
 * Builds interface elements in layers, each helper resting on a simpler one. Node creates the
 * object with its rectangle, Pin and Fill place that rectangle, and Paint and Label add what is
 * seen. Button joins them: a pinned rectangle, a painted face and a label as its child. The Key
 * overloads build the same element with empty text and then attach the key. Callers get the new
 * component back and can adjust it further.
 */
#include "content/BootInterfaceKit.h"

#include <algorithm>

#include "engine/core/World.h"

namespace content::kit {

using namespace engine::ui;

RectTransform* Node(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* go = engine::World::Current().CreateGameObject(name, parent->transform());
    return go->AddComponent<RectTransform>();
}

// Since the pivot equals the anchor, the offset runs between matching points: anchor {1, 1} with
// offset {-20, -20} puts the element's top right corner 20 units in from the parent's.
RectTransform* Pin(engine::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size) {
    RectTransform* rt = Node(parent, name);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(offset);
    return rt;
}

RectTransform* Fill(engine::GameObject* parent, const std::string& name, float inset) {
    RectTransform* rt = Node(parent, name);
    rt->StretchToParent();
    // With stretched anchors the size is relative to the parent: an inset of 10 gives -20, which
    // is 10 for each side.
    rt->SetSizeDelta(glm::vec2(-2 * inset));
    return rt;
}

void MirrorInRightToLeft(engine::GameObject* go) {
    if (auto* rt = go->GetComponent<RectTransform>()) rt->SetMirrorsInRightToLeft(true);
}

CanvasGroup* Group(engine::GameObject* go, float alpha) {
    auto* group = go->AddComponent<CanvasGroup>();
    group->SetAlpha(alpha);
    return group;
}

Image* Paint(engine::GameObject* go, glm::vec4 color, float radius, Shape shape, bool target) {
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    image->SetShape(shape);
    image->SetRaycastTarget(target);
    return image;
}

// Reads the label's current font size as the upper limit, so the size must be set first. At 0.4,
// size 60 may shrink to 24; size 20 stops at 10 rather than 8; size 8 stays at 8, because the
// outer min keeps the lower limit from passing the upper one.
void ShrinkToFit(Text* label, float smallest) {
    const float size = label->fontSize();
    label->SetBestFit(true, std::min(size, std::max(10.0f, size * smallest)), size);
}

Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, float size,
            glm::vec4 color, TextAnchor alignment) {
    RectTransform* rt = Fill(parent, name);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    ShrinkToFit(label);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // The text lets the pointer through, so a press on a button's words reaches the face behind
    // them.
    label->SetRaycastTarget(false);
    return label;
}

Text* Label(engine::GameObject* parent, const std::string& name, const Key& text, float size, glm::vec4 color,
            TextAnchor alignment) {
    // The explicit std::string selects the overload that does the building; passing the Key on
    // would call this function again.
    Text* label = Label(parent, name, std::string(), size, color, alignment);
    label->SetTextKey(text.name);
    return label;
}

engine::ui::Button* Button(engine::GameObject* parent, const std::string& name, const std::string& text,
                           glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 color,
                           glm::vec4 textColor, float textSize) {
    RectTransform* rt = Pin(parent, name, anchor, offset, size);
    // Half the height as radius makes the ends semicircles: a button 120 high gets 60. The face is
    // the raycast target because the label isn't.
    Image* face = Paint(rt->gameObject(), color, size.y * 0.5f, Shape::RoundedRect, true);
    face->SetOutline(6, glm::vec4(0, 0, 0, 0.18f));
    auto* button = rt->gameObject()->AddComponent<engine::ui::Button>();
    button->targetGraphic = face;
    Text* label = Label(rt->gameObject(), "Label", text, textSize, textColor);
    // Kept on one line, so a long caption shrinks instead of breaking.
    label->SetWrap(false);
    return button;
}

engine::ui::Button* Button(engine::GameObject* parent, const std::string& name, const Key& text,
                           glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 color,
                           glm::vec4 textColor, float textSize) {
    engine::ui::Button* button =
        Button(parent, name, std::string(), anchor, offset, size, color, textColor, textSize);
    // The label is the one Text under the new button, found again here because the other overload
    // returns only the button.
    if (Text* label = button->gameObject()->GetComponentInChildren<Text>()) label->SetTextKey(text.name);
    return button;
}

}  // namespace content::kit
