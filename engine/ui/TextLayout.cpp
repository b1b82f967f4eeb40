#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

void TextLayout::Build(Font& font, std::string_view text, float fontSize, float wrapWidth,
                       float lineSpacing) {
    codepoints_.clear();
    glyphs_.clear();
    advances_.clear();
    lines_.clear();
    utf8::Decode(text, codepoints_);
    lineHeight_ = font.lineHeight() * fontSize * lineSpacing;
    ascent_ = font.ascent() * fontSize;
    descent_ = font.descent() * fontSize;
    width_ = 0;

    // Lines are built in glyphs_ order; a space at a break is dropped from the line it ends.
    size_t lineBegin = 0;
    float lineWidth = 0;
    size_t lastSpace = SIZE_MAX;  // index in glyphs_ of the last space of this line
    const Font::Glyph* previous = nullptr;
    auto endLine = [&](size_t end, float width) {
        lines_.push_back({lineBegin, end, width});
        width_ = std::max(width_, width);
    };
    auto widthOf = [&](size_t begin, size_t end) {
        float w = 0;
        for (size_t i = begin; i < end; ++i)
            w += advances_[i];
        // trailing spaces do not count
        for (size_t i = end; i > begin && glyphs_[i - 1].codepoint == U' '; --i)
            w -= advances_[i - 1];
        return w;
    };

    for (char32_t cp : codepoints_) {
        if (cp == U'\n') {
            endLine(glyphs_.size(), widthOf(lineBegin, glyphs_.size()));
            lineBegin = glyphs_.size();
            lineWidth = 0;
            lastSpace = SIZE_MAX;
            previous = nullptr;
            continue;
        }
        if (cp == U'\r') continue;
        const Font::Glyph& g = font.GetGlyph(cp);
        float advance = g.advance * fontSize;
        bool overflow = wrapWidth > 0 && cp != U' ' && glyphs_.size() > lineBegin &&
                        lineWidth + g.advance * fontSize > wrapWidth + 1e-3f;
        if (overflow) {
            if (lastSpace != SIZE_MAX) {
                // Break after the last space: the word in progress moves down.
                endLine(lastSpace, widthOf(lineBegin, lastSpace));
                lineBegin = lastSpace + 1;
            } else {
                endLine(glyphs_.size(), widthOf(lineBegin, glyphs_.size()));
                lineBegin = glyphs_.size();
            }
            lastSpace = SIZE_MAX;
            lineWidth = widthOf(lineBegin, glyphs_.size());
            if (lineBegin == glyphs_.size()) previous = nullptr;
        }
        // A kerning pair moves this glyph closer to (or away from) the one before it: the earlier glyph's
        // advance carries it, so the pen stands right when this glyph is drawn.
        if (previous && glyphs_.size() > lineBegin) {
            float kern = font.Kerning(*previous, g) * fontSize;
            advances_.back() += kern;
            lineWidth += kern;
        }
        if (cp == U' ') lastSpace = glyphs_.size();
        glyphs_.push_back({cp, {0, 0}});
        advances_.push_back(advance);
        lineWidth += advance;
        previous = &g;
    }
    endLine(glyphs_.size(), widthOf(lineBegin, glyphs_.size()));
}

float TextLayout::height() const {
    if (lines_.empty()) return 0;
    return lineHeight_ * static_cast<float>(lines_.size());
}

void TextLayout::Place(const Rect& rect, TextAnchor alignment) {
    float hf = HorizontalFactor(alignment), vf = VerticalFactor(alignment);
    float blockTop = rect.yMax() - (rect.height - height()) * (1.0f - vf);
    // Each line's box is lineHeight tall with the ascent/descent centred in it.
    float slack = (lineHeight_ - (ascent_ - descent_)) * 0.5f;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        float baseline = blockTop - slack - ascent_ - lineHeight_ * static_cast<float>(li);
        float x = rect.xMin() + (rect.width - line.width) * hf;
        for (size_t i = line.begin; i < line.end; ++i) {
            glyphs_[i].pen = {x, baseline};
            x += advances_[i];
        }
        endPen_ = {x, baseline};
    }
}

}  // namespace engine::ui
