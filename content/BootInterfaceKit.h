#pragma once
// The pieces the boot interface is laid out with, as a designer would drag them into a canvas: rectangles,
// rounded cards, labels, buttons and the game's interface palette. Positions are in canvas units on the
// 1080 x 1920 reference canvas; y grows upward.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::kit {

// The palette: dark ink on white cards, warm accents, strong outlines over the 3D scene.
inline constexpr glm::vec4 kInk{0.11f, 0.13f, 0.22f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kCard{1.0f, 0.99f, 0.96f, 1.0f};
inline constexpr glm::vec4 kShade{0.06f, 0.08f, 0.16f, 0.55f};
inline constexpr glm::vec4 kAccent{1.0f, 0.62f, 0.1f, 1.0f};
inline constexpr glm::vec4 kGo{0.2f, 0.74f, 0.4f, 1.0f};
inline constexpr glm::vec4 kSky{0.36f, 0.7f, 0.98f, 1.0f};
inline constexpr glm::vec4 kLink{0.13f, 0.42f, 0.9f, 1.0f};
inline constexpr glm::vec4 kMuted{0.42f, 0.45f, 0.55f, 1.0f};

// A text from the string table by its key (engine::Strings), shown in the player's language.
struct Key {
    std::string name;
};

// An empty rectangle under `parent`.
engine::ui::RectTransform* Node(engine::GameObject* parent, const std::string& name);
// Anchored at one point of the parent (0..1 each way), pivot at the same point, offset and size.
engine::ui::RectTransform* Pin(engine::GameObject* parent, const std::string& name, glm::vec2 anchor,
                               glm::vec2 offset, glm::vec2 size);
// Fills the parent, inset by `inset` on every side.
engine::ui::RectTransform* Fill(engine::GameObject* parent, const std::string& name, float inset = 0);
// The element's place mirrors in a right-to-left language (its rectangle's anchors, pivot and offset).
void MirrorInRightToLeft(engine::GameObject* go);
// A canvas group on the element, starting at `alpha`.
engine::ui::CanvasGroup* Group(engine::GameObject* go, float alpha = 1);
// A filled rounded rectangle (or icon) on the element; decorative ones let the pointer through.
engine::ui::Image* Paint(engine::GameObject* go, glm::vec4 color, float radius = 0,
                         engine::ui::Shape shape = engine::ui::Shape::RoundedRect, bool target = false);
// A label shrinks, down to `smallest` of its font size, where a longer translation or a larger text size
// would run out of its box (the size the layout gives it is its largest).
inline constexpr float kSmallestFit = 0.4f;
void ShrinkToFit(engine::ui::Text* label, float smallest = kSmallestFit);
// A label filling `parent` (inset), centred, that shrinks to fit.
engine::ui::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                        float size, glm::vec4 color,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
engine::ui::Text* Label(engine::GameObject* parent, const std::string& name, const Key& text, float size,
                        glm::vec4 color,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
// A rounded button with a centred label.
engine::ui::Button* Button(engine::GameObject* parent, const std::string& name, const std::string& text,
                           glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 color,
                           glm::vec4 textColor = kWhite, float textSize = 60);
engine::ui::Button* Button(engine::GameObject* parent, const std::string& name, const Key& text,
                           glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 color,
                           glm::vec4 textColor = kWhite, float textSize = 60);

}  // namespace content::kit
