/*
 * Turns a shaped text into lines of placed glyphs in two steps. Build scales the shaped widths
 * from ems to canvas units and breaks lines greedily, and EndLine puts each line's glyphs in
 * left-to-right order with pens measured from the line's start. Place then moves those pens into a
 * rectangle, and can run again for another rectangle without a new Build. CaretPen reads the
 * placed pens through EdgeOf, so it needs Build and then Place first. The y axis points up: each
 * further line has a smaller baseline.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/TextShaper.h"

namespace engine::ui {

void TextLayout::Build(Font& font, std::string_view text, float fontSize, float wrapWidth,
                       float lineSpacing) {
    // This refers to an entry in the shaper's store, which a later Shape or Forget may drop, so
    // what the caret needs after Build is copied into members.
    const ShapedText& shaped = TextShaper::Shape(font, text);
    glyphs_.clear();
    lineX_.clear();
    lines_.clear();
    levels_ = shaped.levels;
    clusterStart_ = shaped.clusterStart;
    missingGlyphs_ = shaped.missingGlyphs;
    fontSize_ = fontSize;
    lineHeight_ = font.lineHeight() * fontSize * lineSpacing;
    ascent_ = font.ascent() * fontSize;
    // Keeps its sign: Place takes ascent minus descent as the height of the letters, so a descent
    // below the baseline has to be negative.
    descent_ = font.descent() * fontSize;
    width_ = 0;
    const size_t n = shaped.codepoints.size();
    advances_.resize(n);
    lineFeed_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        advances_[i] = shaped.advances[i] * fontSize;
        lineFeed_[i] = shaped.codepoints[i] == U'\n' ? 1 : 0;
    }

    // Lines break in reading order; a space at a break is dropped from the line it ends.
    size_t lineBegin = 0;
    float lineWidth = 0;
    size_t lastSpace = SIZE_MAX;  // the last space of this line
    auto widthOf = [&](size_t begin, size_t end) {
        float w = 0;
        for (size_t i = begin; i < end; ++i)
            w += advances_[i];
        return w;
    };
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = shaped.codepoints[i];
        if (c == U'\n') {
            EndLine(shaped, lineBegin, i);
            lineBegin = i + 1;
            lineWidth = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (!clusterStart_[i]) continue;  // inside a cluster: no break, no width of its own
        const float advance = advances_[i];
        // A space never overflows, so spaces may hang past the width, and the first letter of a
        // line never does, so a very narrow width still puts one cluster on each line. The small
        // tolerance absorbs rounding when the width was itself measured from this text.
        const bool overflow =
            wrapWidth > 0 && c != U' ' && i > lineBegin && lineWidth + advance > wrapWidth + 1e-3f;
        if (overflow) {
            if (lastSpace != SIZE_MAX) {
                // Break after the last space: the word in progress moves down.
                EndLine(shaped, lineBegin, lastSpace);
                lineBegin = lastSpace + 1;
            } else {
                EndLine(shaped, lineBegin, i);
                lineBegin = i;
            }
            lastSpace = SIZE_MAX;
            // The part of the word already passed counts on the new line. With letters 20 wide, a
            // space of 10 and a width of 100, "aaa bbb" overflows at the second b (90 + 20): the
            // line ends at the space, and the new one starts with 20 for the first b.
            lineWidth = widthOf(lineBegin, i);
        }
        if (c == U' ') lastSpace = i;
        lineWidth += advance;
    }
    // Runs even when nothing is left, so an empty text has one line, and a text ending in a line
    // feed has an empty last line for the caret.
    EndLine(shaped, lineBegin, n);
}

void TextLayout::EndLine(const ShapedText& shaped, size_t begin, size_t end) {
    Line line{glyphs_.size(), glyphs_.size(), 0.0f, begin, end, 0.0f, false};
    // An empty last line begins past the last code point: it takes the direction of the last
    // paragraph, and an empty text reads left to right.
    line.rightToLeft = begin < shaped.paragraphLevel.size()
                           ? shaped.paragraphLevel[begin] != 0
                           : !shaped.paragraphLevel.empty() && shaped.paragraphLevel.back() != 0;
    // Spaces that end the line do not count in its width, and take the paragraph's direction.
    size_t trimmed = end;
    while (trimmed > begin && shaped.codepoints[trimmed - 1] == U' ')
        --trimmed;
    for (size_t i = begin; i < end; ++i)
        (i < trimmed ? line.width : line.trailing) += advances_[i];

    // firstGlyph has one entry more than there are code points, so `end` may be the text's length.
    const uint32_t first = shaped.firstGlyph[begin], last = shaped.firstGlyph[end];
    order_.clear();
    glyphLevels_.clear();
    // With no odd level on the line, 255 stays and the reversing loop does not run.
    uint8_t highest = 0, lowestOdd = 255;
    for (uint32_t g = first; g < last; ++g) {
        const uint32_t cluster = shaped.glyphs[g].cluster;
        uint8_t level = cluster >= trimmed ? (line.rightToLeft ? 1 : 0) : shaped.levels[cluster];
        order_.push_back(g);
        glyphLevels_.push_back(level);
        highest = std::max(highest, level);
        if (level & 1) lowestOdd = std::min(lowestOdd, level);
    }
    // From the highest level down to the lowest odd one, every stretch at that level or above reverses.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        // Glyphs a b c d e at levels 1 1 2 2 1 become a b d c e at level 2, then e c d b a at
        // level 1: the inner stretch c d reads left to right again.
        for (size_t i = 0; i < order_.size();) {
            if (glyphLevels_[i] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order_.size() && glyphLevels_[j] >= level)
                ++j;
            std::reverse(order_.begin() + static_cast<ptrdiff_t>(i),
                         order_.begin() + static_cast<ptrdiff_t>(j));
            // The levels move with their glyphs, or the next lower pass would test the wrong ones.
            std::reverse(glyphLevels_.begin() + static_cast<ptrdiff_t>(i),
                         glyphLevels_.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
    }
    float x = 0;
    for (uint32_t g : order_) {
        const ShapedGlyph& s = shaped.glyphs[g];
        glyphs_.push_back({s.font,
                           s.glyph,
                           shaped.codepoints[s.cluster],
                           s.cluster,
                           {x, 0.0f},
                           s.offset * fontSize_,
                           s.advance * fontSize_});
        // Kept apart from the pen, which Place overwrites, so placing twice does not add up
        // offsets.
        lineX_.push_back(x);
        x += s.advance * fontSize_;
    }
    line.end = glyphs_.size();
    lines_.push_back(line);
    width_ = std::max(width_, line.width);
}

float TextLayout::height() const {
    if (lines_.empty()) return 0;
    return lineHeight_ * static_cast<float>(lines_.size());
}

void TextLayout::Place(const Rect& rect, TextAnchor alignment) {
    float hf = HorizontalFactor(alignment), vf = VerticalFactor(alignment);
    // A factor of 1 puts the block at the top, 0 at the bottom. A block 40 tall in a rectangle 100
    // tall at 0.5 starts 30 below the top; a taller block sticks out by the same shares.
    float blockTop = rect.yMax() - (rect.height - height()) * (1.0f - vf);
    // Each line's box is lineHeight tall with the ascent/descent centred in it.
    float slack = (lineHeight_ - (ascent_ - descent_)) * 0.5f;
    origin_ = {rect.xMin() + rect.width * hf, blockTop - slack - ascent_};
    for (size_t li = 0; li < lines_.size(); ++li) {
        Line& line = lines_[li];
        float baseline = blockTop - slack - ascent_ - lineHeight_ * static_cast<float>(li);
        // Spaces that end a right-to-left line stand at its left, outside the aligned box.
        float x = rect.xMin() + (rect.width - line.width) * hf - (line.rightToLeft ? line.trailing : 0.0f);
        line.x = x + (line.rightToLeft ? line.trailing : 0.0f);
        line.baseline = baseline;
        for (size_t i = line.begin; i < line.end; ++i)
            glyphs_[i].pen = {x + lineX_[i], baseline};
    }
}

// A cluster may have several glyphs, so the edges span them all. `pen` is left untouched when none
// is found, which lets CaretPen try another place.
bool TextLayout::EdgeOf(size_t letter, bool leading, glm::vec2& pen) const {
    float left = 0, right = 0;
    bool found = false;
    for (const Placed& p : glyphs_) {
        if (p.cluster != letter) continue;
        left = found ? std::min(left, p.pen.x) : p.pen.x;
        right = found ? std::max(right, p.pen.x + p.advance) : p.pen.x + p.advance;
        pen.y = p.pen.y;
        found = true;
    }
    if (!found) return false;
    const bool rtl = (levels_[letter] & 1) != 0;
    pen.x = leading != rtl ? left : right;
    return true;
}

glm::vec2 TextLayout::CaretPen(size_t letter) const {
    const size_t n = levels_.size();
    letter = std::min(letter, n);
    glm::vec2 pen = origin_;
    // A caret inside a cluster, such as a ligature, moves back to the code point that starts it,
    // the only one that has glyphs.
    auto clusterOf = [&](size_t i) {
        while (i > 0 && !clusterStart_[i])
            --i;
        return i;
    };
    // Before a letter: its cluster's leading edge.
    if (letter < n && !lineFeed_[letter] && EdgeOf(clusterOf(letter), true, pen)) return pen;
    if (letter == 0) return lines_.empty() ? pen : glm::vec2(lines_[0].x, lines_[0].baseline);
    // After the letter before it; after a line feed, at the start of the next line.
    if (lineFeed_[letter - 1]) {
        // The line after a line feed is found by its first letter, as it may be empty and have no
        // glyph to measure.
        for (const Line& line : lines_)
            if (line.firstLetter == letter) return {line.x, line.baseline};
        return pen;
    }
    // Also reached for a line feed or a space dropped at a break, neither of which has a glyph:
    // the caret stands after the letter before.
    if (EdgeOf(clusterOf(letter - 1), false, pen)) return pen;
    return pen;
}

}  // namespace engine::ui
