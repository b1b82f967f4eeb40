/*
 * Finds the hint elements in the tutorial panel by name and hands them to a TutorialPanel
 * component, adjusting the layout on the way. The hand's offset is moved into its anchor, and the
 * two arrows are put under a common parent. Each part is looked up separately, so a missing one
 * leaves its own field null and the others still work.
 */
#include "content/TutorialHints.h"

#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/TutorialPanel.h"

namespace content {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;

constexpr const char* kTag = "TutorialHints";

RectTransform* Part(GameObject* panel, const char* path) {
    engine::Transform* part = panel->transform()->Find(path);
    auto* rect = part ? part->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rect)
        engine::Log::Error(
            kTag, std::string("panel \"Tutorial\": no element \"") + path + "\"; that hint is left out");
    return rect;
}

// The hint animations move the hand between local (0, 0) and a corner point: the anchor takes over the
// hand's offset, so (0, 0) is where the layout put it.
RectTransform* Hand(GameObject* panel) {
    RectTransform* hand = Part(panel, "Hand");
    // A stretched hand has no single anchor point to move, so it is returned as it is.
    if (!hand || hand->anchorMin() != hand->anchorMax()) return hand;
    glm::vec2 reference = engine::ui::Canvas::kReferenceResolution;
    // The offset becomes a fraction of the reference size: on a width of 1000, an offset of 100
    // moves an anchor from 0.5 to 0.6. The offset is then zeroed, or it would count twice.
    glm::vec2 anchor = hand->anchorMin() + hand->anchoredPosition() / reference;
    hand->SetAnchors(anchor, anchor);
    hand->SetAnchoredPosition({0, 0});
    return hand;
}

engine::ui::Text* HintLabel(GameObject* panel) {
    RectTransform* label = Part(panel, "Hint/Text");
    auto* text = label ? label->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
    // Part has already logged a missing element, so this reports only one that exists without a
    // text.
    if (label && !text) engine::Log::Error(kTag, "panel \"Tutorial\": \"Hint/Text\" has no text label");
    return text;
}

// One full-screen object holding both arrows, placed as the layout placed them.
RectTransform* Arrows(GameObject* panel) {
    // An existing group is reused, so the arrows are not looked up or moved again.
    if (engine::Transform* grouped = panel->transform()->Find("Arrows"))
        return grouped->gameObject()->GetComponent<RectTransform>();
    RectTransform* left = Part(panel, "ArrowLeft");
    RectTransform* right = Part(panel, "ArrowRight");
    if (!left && !right) return nullptr;
    GameObject* arrows = engine::World::Current().CreateGameObject("Arrows", panel->transform());
    auto* rect = arrows->AddComponent<RectTransform>();
    // The group covers the whole panel, so an arrow's anchors and offset mean the same place under
    // it as before.
    rect->StretchToParent();
    rect->SetSizeDelta({0, 0});
    for (RectTransform* arrow : {left, right})
        if (arrow) arrow->transform()->SetParent(arrows->transform(), false);
    return rect;
}

}  // namespace

TutorialPanel* AttachTutorialHints(GameObject* panel) {
    if (!panel) return nullptr;
    if (auto* existing = panel->GetComponent<TutorialPanel>()) return existing;
    auto* hints = panel->AddComponent<TutorialPanel>();
    hints->hand = Hand(panel);
    hints->tutorialText = HintLabel(panel);
    hints->arrowPanel = Arrows(panel);
    return hints;
}

}  // namespace content
