#pragma once
// TextShaper: turns a UTF-8 text into positioned glyphs, the way each script needs: FriBiDi finds the
// right-to-left stretches (Arabic, Hebrew) of each paragraph, every letter gets a font (the label's font, or
// FontFallback's for letters it lacks), and HarfBuzz shapes each run of one direction, script and font
// (Arabic joins, Devanagari and Thai marks stack and reorder, kerning and ligatures apply). Shaping is done
// in ems, once per text and font: the result is kept, so a label drawn every frame costs no shaping and no
// allocation. Lines are broken and ordered for display by TextLayout.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

class Font;

struct ShapedGlyph {
    const Font* font;
    uint32_t glyph;    // the font's glyph index (0: its box, for a letter no font has)
    uint32_t cluster;  // the first code point of the letters this glyph draws
    float advance;     // ems
    glm::vec2 offset;  // ems, from the pen
};

struct ShapedText {
    std::vector<char32_t> codepoints;
    // Per code point: its bidirectional level (odd: right to left), and the width in ems of the cluster it
    // starts (0 for the later code points of a cluster: no line breaks inside a cluster).
    std::vector<uint8_t> levels;
    std::vector<float> advances;
    std::vector<uint8_t> clusterStart;    // 1 where a line may break before the code point
    std::vector<uint8_t> paragraphLevel;  // per code point: the level of its paragraph (0 or 1)
    // In logical order: the glyphs of code point i are glyphs[firstGlyph[i] .. firstGlyph[i + 1]).
    std::vector<ShapedGlyph> glyphs;
    std::vector<uint32_t> firstGlyph;
    // Letters no font has (drawn as the font's box); white space and control characters do not count.
    int missingGlyphs = 0;
};

class TextShaper {
  public:
    // The shaped form of `text` in `font` (kept until Forget, or until many other texts were shaped).
    static const ShapedText& Shape(Font& font, std::string_view text);
    static void Forget();
    // How many texts were shaped, cache hits not counted (for tests and the developer overlay).
    static uint64_t shapedCount();
};

}  // namespace engine::ui
