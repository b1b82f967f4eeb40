/*
 * Stacks a parent's children from top to bottom by writing their anchors, sizes and positions. A
 * rebuild measures the children, shares out spare height, then places them in a second pass; the
 * preferred sizes let an outer group measure a nested one by recursion. A group lays out inside
 * its own rectangle, so a nested one must be rebuilt after the group that sizes it.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// Measuring and placing share this filter, so the count that divides the spare height matches the
// children placed. A child that is inactive or has no RectTransform takes neither room nor
// spacing.
template <class Fn>
void ForEachLaidOutChild(const Transform& parent, Fn fn) {
    for (Transform* child : parent.children()) {
        if (!child->gameObject()->activeSelf()) continue;
        if (RectTransform* rt = child->gameObject()->GetComponent<RectTransform>()) fn(*rt);
    }
}

}  // namespace

// A nested layout wins over a text on the same child; a child with neither is measured by its
// current rectangle, which an earlier rebuild may have set.
float VerticalLayoutGroup::PreferredHeightOf(const RectTransform& child) {
    if (auto* layout = child.GetComponent<VerticalLayoutGroup>(); layout && layout->enabled())
        return layout->preferredHeight();
    if (auto* text = child.GetComponent<Text>(); text && text->enabled()) return text->preferredHeight();
    return child.rect().height;
}

float VerticalLayoutGroup::PreferredWidthOf(const RectTransform& child) {
    if (auto* layout = child.GetComponent<VerticalLayoutGroup>(); layout && layout->enabled())
        return layout->preferredWidth();
    if (auto* text = child.GetComponent<Text>(); text && text->enabled()) return text->preferredWidth();
    return child.rect().width;
}

float VerticalLayoutGroup::preferredHeight() const {
    float total = padding.top + padding.bottom;
    int count = 0;
    ForEachLaidOutChild(*transform(), [&](RectTransform& child) {
        total += controlChildHeight ? PreferredHeightOf(child) : child.rect().height;
        ++count;
    });
    // Gaps lie only between children: three children have two, and the clamp keeps an empty group
    // from subtracting one.
    return total + spacing * static_cast<float>(std::max(count - 1, 0));
}

float VerticalLayoutGroup::preferredWidth() const {
    float widest = 0;
    ForEachLaidOutChild(*transform(), [&](RectTransform& child) {
        widest = std::max(widest, controlChildWidth ? PreferredWidthOf(child) : child.rect().width);
    });
    return widest + padding.left + padding.right;
}

void VerticalLayoutGroup::ForceRebuildImmediate() {
    built_ = Settings::Of(*this);
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    Rect area = self->rect();
    float innerWidth = area.width - padding.left - padding.right;
    float innerHeight = area.height - padding.top - padding.bottom;

    // Heights first: with control and force-expand, spare room is shared equally.
    int count = 0;
    float stacked = 0;
    ForEachLaidOutChild(*transform(), [&](RectTransform& child) {
        stacked += controlChildHeight ? PreferredHeightOf(child) : child.rect().height;
        ++count;
    });
    if (count == 0) return;
    stacked += spacing * static_cast<float>(count - 1);
    float extra = 0;
    // With 100 inside, children of 20 and 30 and spacing 10, stacked is 60 and each child gets 20
    // more. Children that do not fit get no extra and overflow.
    if (controlChildHeight && childForceExpandHeight && stacked < innerHeight)
        extra = (innerHeight - stacked) / static_cast<float>(count);
    float used = std::max(stacked + extra * static_cast<float>(count), 0.0f);

    // Middle alignment with 100 inside and 60 used starts 20 below the top padding; on overflow
    // the difference is negative, and the stack sticks out equally above and below the padded
    // area.
    float hf = HorizontalFactor(childAlignment), vf = VerticalFactor(childAlignment);
    // Distance from the rectangle's top to the first child's top.
    float y = padding.top + (innerHeight - used) * (1.0f - vf);
    ForEachLaidOutChild(*transform(), [&](RectTransform& child) {
        float height = controlChildHeight ? PreferredHeightOf(child) + extra : child.rect().height;
        float width = child.rect().width;
        if (controlChildWidth)
            width = childForceExpandWidth ? innerWidth : std::min(PreferredWidthOf(child), innerWidth);
        float x = padding.left + (innerWidth - width) * hf;

        // Anchor at the parent's top left; the anchored position is then the pivot's offset from that corner.
        child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child.SetSizeDelta({width, height});
        glm::vec2 pivot = child.pivot();
        // Canvas y grows upward, so the distance down is negated: a child 50 high at y 10 with a
        // centred pivot gets -35.
        child.SetAnchoredPosition({x + pivot.x * width, -(y + (1.0f - pivot.y) * height)});
        y += height + spacing;
    });
}

}  // namespace engine::ui
