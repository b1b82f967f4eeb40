/*
 * Measures and draws labels: it picks the font, settles the size, builds a layout and turns its
 * glyphs into quads from the atlas. Measuring, fitting and drawing all write to one shared layout
 * buffer, so a returned layout holds only until any label is measured again, and a size must be
 * settled before the final layout is built. Best fit is a search over trial layouts whose result
 * is kept until the count of size changes or the rectangle's size differs. Texts set by key
 * remember the version of the strings they were read from, and RefreshLanguage reads them again
 * when it moves on.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/locale/Strings.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// One layout shared by every label: laying out is transient, so one set of buffers serves them all.
TextLayout& Scratch() {
    static TextLayout layout;
    return layout;
}

}  // namespace

void Text::SetTextKey(std::string key) {
    if (key.empty()) {
        SetText("");
        return;
    }
    std::string shown = Strings::Get(key);
    keyVersion_ = Strings::version();
    // The count is raised only for a real change, as a new count makes every label with best fit
    // search again.
    if (shown != text_) {
        text_ = std::move(shown);
        UiChanges::SizesChanged();
    }
    // Stored last, after the lookup has used it. RefreshLanguage moves key_ into the parameter,
    // and this line puts it back.
    key_ = std::move(key);
}

void Text::RefreshLanguage() {
    if (key_.empty() || keyVersion_ == Strings::version()) return;
    SetTextKey(std::move(key_));
}

TextAnchor Text::ReadingAlignment() const {
    // Left and right swap in a right-to-left interface, while the height and the centred
    // alignments stay as they are.
    if (!RectTransform::rightToLeft()) return alignment_;
    switch (alignment_) {
        case TextAnchor::UpperLeft:
            return TextAnchor::UpperRight;
        case TextAnchor::UpperRight:
            return TextAnchor::UpperLeft;
        case TextAnchor::MiddleLeft:
            return TextAnchor::MiddleRight;
        case TextAnchor::MiddleRight:
            return TextAnchor::MiddleLeft;
        case TextAnchor::LowerLeft:
            return TextAnchor::LowerRight;
        case TextAnchor::LowerRight:
            return TextAnchor::LowerLeft;
        default:
            return alignment_;
    }
}

Font* Text::font() const {
    // A font of its own that cannot be read gives way to the game's font.
    Font* own = fontPath_.empty() ? nullptr : Font::Get(fontPath_);
    return own ? own : Font::Default();
}

namespace {

// Scripts written without spaces may break a line between any two of their letters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

bool Text::WordsFit(Font& f, float size, float width) const {
    static std::vector<char32_t> letters;
    letters.clear();
    utf8::Decode(text_, letters);
    std::string word;
    TextLayout& layout = Scratch();
    auto wordFits = [&] {
        if (word.empty()) return true;
        // A width of 0 turns wrapping off, so the word is measured in one piece.
        layout.Build(f, word, size, 0.0f, lineSpacing_);
        word.clear();
        return layout.width() <= width + 1e-3f;
    };
    for (char32_t c : letters) {
        // A letter that allows a break on either side ends the word and is not measured itself:
        // "ab漢cd" checks "ab" and then "cd".
        if (c == U' ' || c == U'\n' || BreaksAnywhere(c)) {
            if (!wordFits()) return false;
            continue;
        }
        utf8::Append(word, c);
    }
    // The last word has no separator after it, so it is measured here.
    return wordFits();
}

bool Text::Fits(Font& f, float size, const Rect& rect) const {
    // A wrapped text fits only if no word of it has to break between its letters.
    if (wrap_ && !WordsFit(f, size, rect.width)) return false;
    TextLayout& layout = Scratch();
    layout.Build(f, text_, size, wrap_ ? rect.width : 0.0f, lineSpacing_);
    // The small tolerance keeps rounding from rejecting a text that fills the rectangle exactly.
    return layout.height() <= rect.height + 1e-3f && layout.width() <= rect.width + 1e-3f;
}

namespace {

// The rectangle of a text's own RectTransform, if it has one.
const Rect* OwnRect(const Text& text, Rect& storage) {
    const RectTransform* rt = text.rectTransform();
    if (!rt) return nullptr;
    // The caller owns the storage, so the returned pointer is good for as long as the caller's
    // variable. A null result means there is nothing to fit into.
    storage = rt->rect();
    return &storage;
}

}  // namespace

bool Text::BreaksAWord() const {
    Font* f = font();
    const RectTransform* rt = rectTransform();
    if (!wrap_ || !f || !rt) return false;
    return !WordsFit(*f, resolvedFontSize(), rt->rect().width);
}

float Text::resolvedFontSize() const {
    Rect storage;
    return FontSizeIn(OwnRect(*this, storage));
}

float Text::FontSizeIn(const Rect* ownRect) const {
    Font* f = font();
    // Without best fit, a font or a rectangle, the set size applies, multiplied by the scale.
    if (!bestFit_ || !f || !ownRect) return fontSize_ * sizeScale_;
    const Rect& rect = *ownRect;
    // Whatever a fit depends on raises the sizes' count (the text, the sizes, the scale, the font).
    const glm::vec2 size{rect.width, rect.height};
    // Both must match: the count covers the text and the sizes, and the rectangle is compared
    // because its caller may pass a different one.
    if (fittedFor_ == UiChanges::sizes() && fittedRect_ == size) return fittedSize_;
    // Binary search over whole sizes: fitting only gets easier as the size shrinks.
    int lo = static_cast<int>(std::ceil(bestFitMin_)),
        hi = static_cast<int>(std::floor(bestFitMax_ * sizeScale_));
    if (hi <= lo || !Fits(*f, static_cast<float>(lo), rect)) {
        // If the smallest size does not fit either, it is used all the same and the text
        // overflows; it is never below 1.
        lo = std::max(lo, 1);
    } else {
        while (lo < hi) {
            // `lo` is a size known to fit, and rounding the middle up makes each step shrink the
            // range; rounding down would loop for ever at lo + 1 == hi. With 10 to 20 where 14 is
            // the largest that fits, it tries 15, 12, 13 and 14.
            int mid = (lo + hi + 1) / 2;
            if (Fits(*f, static_cast<float>(mid), rect))
                lo = mid;
            else
                hi = mid - 1;
        }
    }
    fittedFor_ = UiChanges::sizes();
    fittedRect_ = size;
    fittedSize_ = static_cast<float>(lo);
    return fittedSize_;
}

int Text::missingGlyphs() const {
    Font* f = font();
    if (!f) return static_cast<int>(text_.empty() ? 0 : text_.size());
    return TextShaper::Shape(*f, text_).missingGlyphs;
}

float Text::preferredWidth() const {
    Font* f = font();
    if (!f) return 0.0f;
    TextLayout& layout = Scratch();
    // The size is an argument, so a fit that uses the same buffer has finished before Build fills
    // it.
    layout.Build(*f, text_, resolvedFontSize(), 0.0f, lineSpacing_);
    return layout.width();
}

float Text::preferredHeight() const {
    Font* f = font();
    if (!f) return 0.0f;
    // A wrapped text's height follows from its present width, so the width has to be settled
    // before the height is asked for.
    float width = wrap_ && rectTransform() ? rectTransform()->rect().width : 0.0f;
    TextLayout& layout = Scratch();
    layout.Build(*f, text_, resolvedFontSize(), width, lineSpacing_);
    return layout.height();
}

const TextLayout& Text::Layout() const {
    Rect storage;
    return LayoutIn(OwnRect(*this, storage));
}

const TextLayout& Text::LayoutIn(const Rect* ownRect) const {
    TextLayout& layout = Scratch();
    Font* f = font();
    if (!f) {
        // The shared buffer is emptied, or the caller would read the glyphs of the label measured
        // before.
        layout = TextLayout();
        return layout;
    }
    Rect rect = ownRect ? *ownRect : Rect{};
    // Must come before Build: a fit writes its trial layouts into the same buffer.
    float size = FontSizeIn(ownRect);
    layout.Build(*f, text_, size, wrap_ ? rect.width : 0.0f, lineSpacing_);
    layout.Place(rect, ReadingAlignment());
    return layout;
}

void Text::Populate(UiMesh& mesh, const RectTransform::Placement& placement, float groupAlpha) {
    Font* f = font();
    if (!f || text_.empty()) return;
    glm::vec4 color = DrawColor(groupAlpha);
    if (color.a <= 0.0f) return;
    // The rectangle already placed for drawing is handed on, so neither call has to climb the
    // parents again, and the layout reuses the fit found here.
    float size = FontSizeIn(&placement.rect);
    const TextLayout& layout = LayoutIn(&placement.rect);

    // Outline width in atlas distance units; the field reaches only so far past the letter's edge.
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    float range = GlyphAtlas::distanceRangeEm() * size;
    // If the range is 0.1 em, it spans 4 units at size 40: an outline of 1 becomes 0.25, while one
    // of 3 would be 0.75 and is held at 0.45.
    float outline = outlineWidth_ > 0.0f ? std::min(outlineWidth_ / range, 0.45f) : 0.0f;
    glm::vec4 outlineColor = outlineColor_;
    // Outline and shadow take on the text's alpha, so the whole label fades together.
    outlineColor.a *= color.a;
    glm::vec4 shadow = shadowColor_;
    shadow.a *= color.a;

    auto emit = [&](glm::vec2 offset, glm::vec4 c, float outlineRange, glm::vec4 oc) {
        for (const TextLayout::Line& line : layout.lines())
            for (size_t i = line.begin; i < line.end; ++i) {
                const TextLayout::Placed& p = layout.glyphs()[i];
                // Each glyph names its own font, which need not be the label's.
                const GlyphAtlas::Entry& g = atlas.Get(*p.font, p.glyph);
                if (!g.visible) continue;
                // The atlas gives offsets and sizes per unit of font size, so they are scaled
                // here; the pen is in canvas units already.
                Rect quad{p.pen.x + p.offset.x + offset.x + g.offset.x * size,
                          p.pen.y + p.offset.y + offset.y + g.offset.y * size, g.size.x * size,
                          g.size.y * size};
                mesh.AddGlyph(placement.toCanvas, quad, g.uv, c, outlineRange, oc);
            }
    };
    // The shadow is added first so that the letters lie over it. It uses its own colour for the
    // outline too, which makes it as wide as the outlined text.
    if (shadow.a > 0.0f) emit(shadowOffset_, shadow, outline, shadow);
    emit({0.0f, 0.0f}, color, outline, outlineColor);
}

}  // namespace engine::ui
