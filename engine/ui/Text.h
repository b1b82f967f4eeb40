#pragma once
// Text: a label in any script, shaped by TextShaper (letters its font lacks come from fallback fonts) and
// drawn from the shared distance-field atlas. The font size is in canvas units (the em); the text wraps
// inside the rectangle unless wrapping is off, aligns by `alignment`, and can shrink to fit (best fit). An
// outline or a drop shadow keeps it readable over the 3D scene.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Font;

class Text : public Behaviour<Text, Graphic> {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) {
        if (text == text_) return;
        text_ = std::move(text);
        UiChanges::SizesChanged();
    }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { UiChanges::SetSize(fontSize_, size); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    // On: lines break at the rectangle's width. Off: a line runs past it.
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { UiChanges::SetSize(wrap_, wrap); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { UiChanges::SetSize(lineSpacing_, spacing); }
    // Best fit: the largest whole size in [min, max] at which the text fits the rectangle.
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool on, float minSize = 10.0f, float maxSize = 80.0f) {
        UiChanges::SetSize(bestFit_, on);
        UiChanges::SetSize(bestFitMin_, minSize);
        UiChanges::SetSize(bestFitMax_, maxSize);
    }
    // Canvas units around each letter (0 = none); at most about a tenth of the font size shows.
    void SetOutline(float width, const glm::vec4& color) {
        outlineWidth_ = width;
        outlineColor_ = color;
    }
    // A copy of the text drawn behind it, offset in canvas units (colour alpha 0 = none).
    void SetShadow(glm::vec2 offset, const glm::vec4& color) {
        shadowOffset_ = offset;
        shadowColor_ = color;
    }
    // A font other than the default one, by file path (one that cannot be read gives way to the default).
    void SetFontPath(std::string path) {
        if (path == fontPath_) return;
        fontPath_ = std::move(path);
        UiChanges::SizesChanged();
    }
    // The label's own font, else the game's (letters it lacks come from fallback fonts); null only when no
    // font at all can be read.
    Font* font() const;
    // Letters of the text that no font has, drawn as boxes (every letter when the font is missing).
    int missingGlyphs() const;

    // The size the text is drawn at (best fit applied).
    float resolvedFontSize() const;
    // Width of the widest line without wrapping, and height of the text wrapped at the rectangle's width.
    float preferredWidth() const;
    float preferredHeight() const;
    // Lays the text out in its rectangle as it is drawn; valid until the next call on any Text.
    const TextLayout& Layout() const;

    // `placement` is where the text's rectangle is this frame: the text lays out in it.
    void Populate(UiMesh& mesh, const RectTransform::Placement& placement, float groupAlpha) override;

  private:
    bool Fits(Font& font, float size, const Rect& rect) const;
    // The same in a rectangle already known (null: the text has no rectangle of its own).
    float FontSizeIn(const Rect* rect) const;
    const TextLayout& LayoutIn(const Rect* rect) const;

    std::string text_;
    float fontSize_ = 48.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    float bestFitMin_ = 10.0f, bestFitMax_ = 80.0f;
    float outlineWidth_ = 0.0f;
    glm::vec4 outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 shadowOffset_{0.0f};
    glm::vec4 shadowColor_{0.0f};
    std::string fontPath_;
};

}  // namespace engine::ui
