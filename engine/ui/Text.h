#pragma once
// Text: a label in any script, shaped by TextShaper (letters its font lacks come from fallback fonts) and
// drawn from the shared distance-field atlas. The font size is in canvas units (the em); the text wraps
// inside the rectangle unless wrapping is off, aligns by `alignment`, and can shrink to fit (best fit). An
// outline or a drop shadow keeps it readable over the 3D scene.

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Font;

class Text : public Behaviour<Text, Graphic> {
  public:
    const std::string& text() const { return text_; }
    // A text of its own (a name, a number): shown as it is, whatever the language. Forgets the text key.
    void SetText(std::string text) {
        key_.clear();
        if (text == text_) return;
        text_ = std::move(text);
        UiChanges::SizesChanged();
    }
    // A text from the string table by its key (engine::Strings): shown in the player's language and read
    // again when the language changes.
    void SetTextKey(std::string key);
    const std::string& textKey() const { return key_; }
    // Reads the keyed text again when the language changed since it was read (UiSystem does it for every
    // text after a change).
    void RefreshLanguage();
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { UiChanges::SetSize(fontSize_, size); }
    TextAnchor alignment() const { return alignment_; }
    // The alignment as drawn: in a right-to-left interface a text set to the left starts at the right.
    TextAnchor ReadingAlignment() const;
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

    // The player's text size: every font size (and best fit's largest) is multiplied by it. 1 by default.
    static float sizeScale() { return sizeScale_; }
    static void SetSizeScale(float scale) { UiChanges::SetSize(sizeScale_, scale > 0.0f ? scale : 1.0f); }

    // The size the text is drawn at (best fit applied).
    float resolvedFontSize() const;
    // Width of the widest line without wrapping, and height of the text wrapped at the rectangle's width.
    float preferredWidth() const;
    float preferredHeight() const;
    // As drawn, a word of the text is wider than the rectangle and breaks between its letters.
    bool BreaksAWord() const;
    // Lays the text out in its rectangle as it is drawn; valid until the next call on any Text.
    const TextLayout& Layout() const;

    // `placement` is where the text's rectangle is this frame: the text lays out in it.
    void Populate(UiMesh& mesh, const RectTransform::Placement& placement, float groupAlpha) override;

  private:
    bool Fits(Font& font, float size, const Rect& rect) const;
    // Every word of the text is no wider than `width` at `size` (a longer one would break between letters).
    bool WordsFit(Font& font, float size, float width) const;
    // The same in a rectangle already known (null: the text has no rectangle of its own).
    float FontSizeIn(const Rect* rect) const;
    const TextLayout& LayoutIn(const Rect* rect) const;

    std::string text_;
    std::string key_;          // the string table's key of text_; empty for a text of its own
    uint64_t keyVersion_ = 0;  // the language version text_ was read in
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
    // The last best fit worked out, and for what: the sizes' change count and the rectangle's size.
    mutable float fittedSize_ = 0.0f;
    mutable uint64_t fittedFor_ = 0;
    mutable glm::vec2 fittedRect_{-1.0f};
    static inline float sizeScale_ = 1.0f;
};

}  // namespace engine::ui
