#include "content/TutorialHints.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/TutorialPanel.h"

namespace content {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kInk{0.12f, 0.14f, 0.2f, 1};
const glm::vec4 kAccent{1.0f, 0.74f, 0.2f, 1};

GameObject* ChildNamed(GameObject* parent, const char* name) {
    for (engine::Transform* child : parent->transform()->children())
        if (child->gameObject()->name() == name) return child->gameObject();
    return nullptr;
}

RectTransform* Node(GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size) {
    GameObject* node = engine::World::Current().CreateGameObject(name, parent->transform());
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

RectTransform* Rect(GameObject* object) {
    if (!object) return nullptr;
    auto* rect = object->GetComponent<RectTransform>();
    return rect ? rect : object->AddComponent<RectTransform>();
}

RectTransform* Hand(GameObject* panel) {
    if (GameObject* hand = ChildNamed(panel, "Hand")) return Rect(hand);
    RectTransform* hand = Node(panel, "Hand", {250, 250}, {220, 220});
    auto* image = hand->gameObject()->AddComponent<engine::ui::Image>();
    image->SetShape(engine::ui::Shape::Hand);
    image->SetColor(kWhite);
    image->SetOutline(8, kInk);
    return hand;
}

engine::ui::Text* Hint(GameObject* panel) {
    GameObject* hint = ChildNamed(panel, "Hint");
    if (hint)
        if (auto* text = hint->GetComponentInChildren<engine::ui::Text>(true)) return text;
    if (!hint) hint = Node(panel, "Hint", {0, -700}, {920, 170})->gameObject();
    GameObject* label = Node(hint, "Text", {0, 0}, {920, 170})->gameObject();
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetFontSize(72);
    text->SetColor(kInk);
    return text;
}

// One object holding both arrows, so the step logic shows and hides them together.
RectTransform* Arrows(GameObject* panel) {
    if (GameObject* arrows = ChildNamed(panel, "Arrows")) return Rect(arrows);
    RectTransform* arrows = Node(panel, "Arrows", {0, -500}, {900, 160});
    for (const char* side : {"ArrowLeft", "ArrowRight"}) {
        bool left = side[5] == 'L';
        GameObject* arrow = ChildNamed(panel, side);
        if (arrow) {
            arrow->transform()->SetParent(arrows->transform(), true);
            continue;
        }
        RectTransform* rect = Node(arrows->gameObject(), side, {left ? -290.0f : 290.0f, 0}, {150, 110});
        if (left) rect->transform()->SetLocalEulerAngles({0, 0, 180});
        auto* image = rect->gameObject()->AddComponent<engine::ui::Image>();
        image->SetShape(engine::ui::Shape::Arrow);
        image->SetColor(kAccent);
        image->SetOutline(6, kWhite);
    }
    return arrows;
}

}  // namespace

TutorialPanel* AttachTutorialHints(GameObject* panel) {
    if (!panel) return nullptr;
    if (auto* existing = panel->GetComponent<TutorialPanel>()) return existing;
    auto* hints = panel->AddComponent<TutorialPanel>();
    hints->hand = Hand(panel);
    hints->tutorialText = Hint(panel);
    hints->arrowPanel = Arrows(panel);
    return hints;
}

}  // namespace content
