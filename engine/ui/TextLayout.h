#pragma once
// TextLayout: breaks a shaped text (TextShaper) into lines (at '\n', and at spaces when a line would pass the
// wrap width; a word longer than the width, or a run of Chinese or Japanese, is split between letters),
// orders each line for display (right-to-left stretches reversed, as the Unicode bidirectional algorithm
// says) and places each glyph's pen position in a rectangle. Used for drawing, measuring and the caret;
// reuses its buffers, so laying out the same text each frame does not allocate.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Font;
struct ShapedText;

class TextLayout {
  public:
    struct Placed {
        const Font* font;
        uint32_t glyph;      // the font's glyph index
        char32_t codepoint;  // the first letter of the glyph's cluster
        uint32_t cluster;    // that letter's index among the text's code points
        glm::vec2 pen;       // on the baseline, in the rectangle's space
        glm::vec2 offset;    // canvas units from the pen (marks over their letter)
        float advance;       // canvas units
    };
    struct Line {
        size_t begin, end;              // range in glyphs(), in display order (left to right)
        float width;                    // without the spaces that end it
        size_t firstLetter, endLetter;  // the code points the line holds, in reading order
        float trailing;                 // width of the spaces that end it
        bool rightToLeft;               // the paragraph reads right to left
        float x = 0, baseline = 0;      // where the line's box starts, after Place
    };

    // Shapes and breaks `text` into lines; `wrapWidth` <= 0 means no wrapping. Sizes in canvas units.
    void Build(Font& font, std::string_view text, float fontSize, float wrapWidth, float lineSpacing = 1.0f);
    // Places the lines inside `rect` by `alignment` (fills in every pen position).
    void Place(const Rect& rect, TextAnchor alignment);

    float width() const { return width_; }  // the widest line
    float height() const;                   // every line's height
    float lineHeight() const { return lineHeight_; }
    const std::vector<Placed>& glyphs() const { return glyphs_; }
    const std::vector<Line>& lines() const { return lines_; }
    size_t letterCount() const { return levels_.size(); }
    // Letters no font has: they show as boxes.
    int missingGlyphs() const { return missingGlyphs_; }
    // Where a caret before code point `letter` stands (letterCount(): after the last), on its line's
    // baseline (after Place). In right-to-left text "before" is to the right.
    glm::vec2 CaretPen(size_t letter) const;
    glm::vec2 endPen() const { return CaretPen(letterCount()); }

  private:
    void EndLine(const ShapedText& shaped, size_t begin, size_t end);
    // The leading (reading order) or trailing edge of the cluster starting at `letter`; false when no glyph
    // of it is on a line (a space dropped at a break).
    bool EdgeOf(size_t letter, bool leading, glm::vec2& pen) const;

    std::vector<Placed> glyphs_;
    std::vector<Line> lines_;
    std::vector<uint8_t> levels_, clusterStart_, lineFeed_;
    std::vector<float> advances_;       // canvas units per code point (its cluster's width on the first)
    std::vector<float> lineX_;          // per glyph: its pen from its line's start
    std::vector<uint32_t> order_;       // scratch: a line's glyphs in display order
    std::vector<uint8_t> glyphLevels_;  // scratch: their levels
    float fontSize_ = 0, width_ = 0, lineHeight_ = 0, ascent_ = 0, descent_ = 0;
    int missingGlyphs_ = 0;
    glm::vec2 origin_{0.0f};  // where an empty text's caret stands
};

}  // namespace engine::ui
