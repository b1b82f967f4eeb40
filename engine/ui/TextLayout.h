#pragma once
// TextLayout: breaks a UTF-8 string into lines (at '\n', and at spaces when a line would pass the wrap width;
// a word longer than the width is split between letters) and places each letter's pen position in a
// rectangle. Used for drawing, measuring and the caret; reuses its buffers, so laying out the same text each
// frame does not allocate.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Font;

class TextLayout {
  public:
    struct Placed {
        char32_t codepoint;
        glm::vec2 pen;  // on the baseline, in the rectangle's space
    };
    struct Line {
        size_t begin, end;  // range in glyphs()
        float width;
    };

    // Breaks `text` into lines; `wrapWidth` <= 0 means no wrapping. Sizes in canvas units.
    void Build(Font& font, std::string_view text, float fontSize, float wrapWidth, float lineSpacing = 1.0f);
    // Places the lines inside `rect` by `alignment` (fills in every pen position).
    void Place(const Rect& rect, TextAnchor alignment);

    float width() const { return width_; }  // the widest line
    float height() const;                   // every line's height
    float lineHeight() const { return lineHeight_; }
    const std::vector<Placed>& glyphs() const { return glyphs_; }
    const std::vector<Line>& lines() const { return lines_; }
    // Where a caret after the last letter stands: on the last line's baseline (after Place).
    glm::vec2 endPen() const { return endPen_; }

  private:
    std::vector<char32_t> codepoints_;
    std::vector<Placed> glyphs_;
    std::vector<float> advances_;  // pen advance after each glyph, kerning included
    std::vector<Line> lines_;
    float width_ = 0, lineHeight_ = 0, ascent_ = 0, descent_ = 0;
    glm::vec2 endPen_{0.0f};
};

}  // namespace engine::ui
