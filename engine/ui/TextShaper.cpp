/*
 * Turns a text and a font into glyphs kept in reading order, measured in ems. Shape looks the pair
 * up in a store and runs Build only on a miss. Build decodes the text, cuts it at line feeds and
 * hands each paragraph to ShapeParagraph, which finds the levels, then the fonts and scripts, and
 * gives ShapeRun each stretch where all three agree. Build then indexes the glyphs by code point
 * for TextLayout. Everything works on one shared State without a lock, so calls must not overlap
 * between threads.
 */
#include "engine/ui/TextShaper.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include <fribidi.h>
#include <hb.h>

#include "engine/ui/Font.h"
#include "engine/ui/FontFallback.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// Texts kept shaped at most; past it the store starts again (a game shows a few hundred texts).
constexpr size_t kMaxKeptTexts = 4096;

// The vectors are scratch space indexed by code point of the whole text, not of the paragraph;
// Build sizes them before any paragraph is shaped. They keep their memory from one text to the
// next.
struct State {
    std::unordered_map<std::string, ShapedText> kept;
    std::string key;
    hb_buffer_t* buffer = nullptr;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<const Font*> fonts;
    std::vector<hb_script_t> scripts;
    uint64_t shaped = 0;
};

State& S() {
    static State s;
    return s;
}

// These, like the ignorable characters below, never look for a fallback font and never count as
// missing.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Characters that are drawn as nothing (joiners, direction marks, variation selectors...).
bool IsDefaultIgnorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) ||
           (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// Serves only to keep a space that no font has out of the missing count. Line breaking does not
// use it: TextLayout breaks at U+0020 alone.
bool IsSpace(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Every code point of one paragraph [begin, end) gets a font: a letter of no particular script (a mark, a
// digit, a space, punctuation) stays in the font before it when that font has it, so runs stay whole.
void ChooseFonts(Font& primary, ShapedText& out, size_t begin, size_t end) {
    State& s = S();
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const Font* previous = nullptr;
    for (size_t i = begin; i < end; ++i) {
        char32_t c = out.codepoints[i];
        hb_script_t script = hb_unicode_script(unicode, c);
        s.scripts[i] = script;
        const Font* font = nullptr;
        // A joiner or mark of this kind stays in the font before it, since a change of font would
        // split the run and stop the letters around it from being shaped together.
        if (IsControl(c) || IsDefaultIgnorable(c)) {
            font = previous ? previous : &primary;
        } else if (previous && IsNeutralScript(script) && previous->Has(c)) {
            font = previous;
        } else {
            font = FontFallback::FontFor(primary, c);
            if (!font) {
                if (!IsSpace(c)) ++out.missingGlyphs;
                // No font has the letter: it stays in the current font, which draws its box, and
                // the run is not split.
                font = previous ? previous : &primary;
            }
        }
        s.fonts[i] = font;
        previous = font;
    }
    // Letters of no script take the script of the letters before them (at the start, of the ones after).
    hb_script_t last = HB_SCRIPT_COMMON;
    // Looks ahead for the first letter with a script of its own, so in "12 ab" the digits and the
    // space become Latin. A paragraph without such a letter stays Common.
    for (size_t i = begin; i < end; ++i)
        if (!IsNeutralScript(s.scripts[i])) {
            last = s.scripts[i];
            break;
        }
    for (size_t i = begin; i < end; ++i) {
        if (IsNeutralScript(s.scripts[i]))
            s.scripts[i] = last;
        else
            last = s.scripts[i];
    }
}

// Shapes code points [begin, end) of one paragraph and appends their glyphs. The font, level and
// script are read at `begin` alone, so the caller must pass a run in which they do not change.
void ShapeRun(ShapedText& out, size_t paragraph, size_t paragraphEnd, size_t begin, size_t end) {
    State& s = S();
    const Font& font = *s.fonts[begin];
    const bool rtl = (out.levels[begin] & 1) != 0;
    hb_buffer_t* buffer = s.buffer;
    // Empties the buffer but keeps its memory; the direction, script, language and flags are then
    // set for this run.
    hb_buffer_clear_contents(buffer);
    static_assert(sizeof(char32_t) == sizeof(uint32_t));
    // The whole paragraph is the context, so letters join across the edges of the run.
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const uint32_t*>(out.codepoints.data() + paragraph),
                             static_cast<int>(paragraphEnd - paragraph),
                             static_cast<unsigned>(begin - paragraph), static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, s.scripts[begin]);
    hb_buffer_set_language(buffer, hb_language_get_default());
    // Only a run that touches an edge of the paragraph is marked as the beginning or end of text.
    hb_buffer_set_flags(buffer,
                        static_cast<hb_buffer_flags_t>((begin == paragraph ? HB_BUFFER_FLAG_BOT : 0) |
                                                       (end == paragraphEnd ? HB_BUFFER_FLAG_EOT : 0)));
    hb_shape(font.shaper(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Positions come in font units: an advance of 1024 in a font of 2048 units per em is 0.5 em,
    // which TextLayout draws as 24 at size 48.
    const float toEm = 1.0f / font.unitsPerEm();
    const size_t first = out.glyphs.size();
    for (unsigned g = 0; g < count; ++g) {
        // HarfBuzz counts clusters from the start of the context it was given, here the paragraph:
        // cluster 3 in a paragraph starting at 10 is code point 13 of the text.
        uint32_t cluster = static_cast<uint32_t>(paragraph) + info[g].cluster;
        out.glyphs.push_back(
            {&font,
             info[g].codepoint,
             cluster,
             static_cast<float>(pos[g].x_advance) * toEm,
             {static_cast<float>(pos[g].x_offset) * toEm, static_cast<float>(pos[g].y_offset) * toEm}});
    }
    // HarfBuzz gives a right-to-left run in display order: kept in reading order like the rest.
    if (rtl) std::reverse(out.glyphs.begin() + static_cast<ptrdiff_t>(first), out.glyphs.end());
}

// An empty paragraph shapes nothing but still sets the level of the line feed that ends it. The
// order matters: bracket types need the bidi types, levels need both, and runs need levels, fonts
// and scripts.
void ShapeParagraph(Font& primary, ShapedText& out, size_t begin, size_t end) {
    State& s = S();
    const size_t n = end - begin;
    uint8_t base = 0;
    if (n > 0) {
        const auto* text = reinterpret_cast<const FriBidiChar*>(out.codepoints.data() + begin);
        fribidi_get_bidi_types(text, static_cast<FriBidiStrIndex>(n), s.types.data() + begin);
        fribidi_get_bracket_types(text, static_cast<FriBidiStrIndex>(n), s.types.data() + begin,
                                  s.brackets.data() + begin);
        // Leaves the direction to the paragraph's first strong letter; FriBiDi writes back what it
        // found. Without one, as in a line of digits, the base stays left to right.
        FriBidiParType direction = FRIBIDI_PAR_ON;
        // A result of 0 means failure: the paragraph is then laid out left to right throughout.
        if (fribidi_get_par_embedding_levels_ex(s.types.data() + begin, s.brackets.data() + begin,
                                                static_cast<FriBidiStrIndex>(n), &direction,
                                                s.levels.data() + begin) == 0)
            std::fill(s.levels.begin() + static_cast<ptrdiff_t>(begin),
                      s.levels.begin() + static_cast<ptrdiff_t>(end), 0);
        base = direction == FRIBIDI_PAR_RTL ? 1 : 0;
    }
    for (size_t i = begin; i < end; ++i)
        out.levels[i] = static_cast<uint8_t>(std::clamp<int>(s.levels[i], 0, 125));
    for (size_t i = begin; i <= end && i < out.codepoints.size(); ++i)
        out.paragraphLevel[i] = base;  // the line feed after the paragraph too
    if (end < out.codepoints.size()) out.levels[end] = base;
    ChooseFonts(primary, out, begin, end);
    // A number in an Arabic sentence takes the Arabic script but has level 2 between letters of
    // level 1, so the sentence is shaped in three runs.
    for (size_t run = begin; run < end;) {
        size_t next = run + 1;
        while (next < end && out.levels[next] == out.levels[run] && s.scripts[next] == s.scripts[run] &&
               s.fonts[next] == s.fonts[run])
            ++next;
        ShapeRun(out, begin, end, run, next);
        run = next;
    }
}

// `out` must be a fresh entry: glyphs and missingGlyphs are added to, not reset.
void Build(Font& font, std::string_view text, ShapedText& out) {
    State& s = S();
    if (!s.buffer) s.buffer = hb_buffer_create();
    utf8::Decode(text, out.codepoints);
    const size_t n = out.codepoints.size();
    out.levels.assign(n, 0);
    out.paragraphLevel.assign(n, 0);
    s.types.assign(n, 0);
    s.brackets.assign(n, 0);
    s.levels.assign(n, 0);
    s.fonts.assign(n, nullptr);
    s.scripts.assign(n, HB_SCRIPT_COMMON);
    // Runs once more when `begin` equals n, so an empty text has one empty paragraph and "a\n" has
    // a second one after the line feed.
    for (size_t begin = 0; begin <= n;) {
        size_t end = begin;
        while (end < n && out.codepoints[end] != U'\n')
            ++end;
        ShapeParagraph(font, out, begin, end);
        begin = end + 1;
    }
    // Glyphs come in reading order of their clusters: index them by code point.
    out.advances.assign(n, 0.0f);
    out.clusterStart.assign(n, 0);
    out.firstGlyph.assign(n + 1, 0);
    std::vector<uint32_t> counts(n + 1, 0);
    // The whole width of a cluster goes to its first code point: a ligature of two letters leaves
    // 0 on the second, where no line may break.
    for (const ShapedGlyph& g : out.glyphs) {
        out.advances[g.cluster] += g.advance;
        ++counts[g.cluster];
    }
    uint32_t at = 0;
    // Running totals: glyph counts of 1, 2, 0, 1 give firstGlyph 0, 1, 3, 3 and a final 4, so code
    // point 2 has an empty range.
    for (size_t i = 0; i < n; ++i) {
        out.firstGlyph[i] = at;
        at += counts[i];
        // A line feed has no glyph but still starts a cluster of its own, so a search backwards
        // for a cluster's start stops at it.
        out.clusterStart[i] = counts[i] > 0 || out.codepoints[i] == U'\n' ? 1 : 0;
    }
    out.firstGlyph[n] = at;
    // A stable sort by cluster keeps each cluster's glyphs in the order HarfBuzz placed them.
    std::stable_sort(out.glyphs.begin(), out.glyphs.end(),
                     [](const ShapedGlyph& a, const ShapedGlyph& b) { return a.cluster < b.cluster; });
}

}  // namespace

// The key is the font's id as raw bytes of fixed length, then the text, so two different pairs
// cannot share a key. The key string is reused, so a hit need not allocate.
const ShapedText& TextShaper::Shape(Font& font, std::string_view text) {
    State& s = S();
    s.key.clear();
    const uint32_t id = font.id();
    s.key.append(reinterpret_cast<const char*>(&id), sizeof id);
    s.key.append(text);
    if (auto it = s.kept.find(s.key); it != s.kept.end()) return it->second;
    // Clearing ends every reference handed out before. Otherwise they hold while texts are added,
    // since an unordered_map does not move its elements when it grows.
    if (s.kept.size() >= kMaxKeptTexts) s.kept.clear();
    ShapedText& shaped = s.kept[s.key];
    Build(font, text, shaped);
    ++s.shaped;
    return shaped;
}

// Kept texts hold plain pointers to their fonts, so a font must outlive them or they must be
// forgotten first. References from Shape end here too; the count of shaped texts goes on.
void TextShaper::Forget() {
    S().kept.clear();
}

uint64_t TextShaper::shapedCount() {
    return S().shaped;
}

}  // namespace engine::ui
