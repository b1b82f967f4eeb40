#pragma once
// VerticalLayoutGroup: stacks the active children of its rectangle from the top down, with padding and
// spacing. It places each child by its anchors (top left) and anchored position; with the control flags it
// also sets their sizes (width: the inner width; height: the child's preferred height). UiSystem rebuilds
// the layouts before hit-testing in each frame after something they measure changed (UiChanges);
// ForceRebuildImmediate does it now, for code that reads positions at once.

#include "engine/core/Component.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;

class VerticalLayoutGroup : public Behaviour<VerticalLayoutGroup> {
  public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
        friend bool operator==(const Padding&, const Padding&) = default;
    };

    Padding padding;
    float spacing = 0.0f;  // canvas units between children
    // Where the stack sits in the rectangle when it is smaller, and how narrower children align.
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    // With control: widths fill the inner width; spare height is shared among the children.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;

    void ForceRebuildImmediate();
    // Height the stack needs (padding included) and the widest child plus padding.
    float preferredHeight() const;
    float preferredWidth() const;

    // A child's preferred height: a layout's own, a label's text height, else its current height.
    static float PreferredHeightOf(const RectTransform& child);
    static float PreferredWidthOf(const RectTransform& child);

    // Whether the settings above differ from the ones the last rebuild used (they are plain fields, so the
    // interface compares them instead of hearing of a change).
    bool settingsChangedSinceRebuild() const { return !(Settings::Of(*this) == built_); }

    void OnEnable() override { UiChanges::ComponentChanged(*this); }
    void OnDisable() override { UiChanges::ComponentChanged(*this); }
    void OnDestroy() override { UiChanges::ComponentChanged(*this); }

  private:
    struct Settings {
        Padding padding;
        float spacing = 0.0f;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
        bool controlChildWidth = false, controlChildHeight = false;
        bool childForceExpandWidth = true, childForceExpandHeight = false;
        static Settings Of(const VerticalLayoutGroup& g) {
            return {g.padding,
                    g.spacing,
                    g.childAlignment,
                    g.controlChildWidth,
                    g.controlChildHeight,
                    g.childForceExpandWidth,
                    g.childForceExpandHeight};
        }
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    Settings built_;
};

}  // namespace engine::ui
