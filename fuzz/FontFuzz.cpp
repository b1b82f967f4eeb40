// A font file, as a damaged or hostile one would reach the game: read, then every letter of a few names in
// many scripts found, shaped, laid out and drawn into the glyph atlas. Nothing may crash, hang or leak, and
// every measure that comes out must be finite.
#include <cmath>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFallback.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextShaper.h"

using namespace engine::ui;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The letters the font lacks come from no other font: the fuzzed font alone is read.
    static const bool ready =
        (fuzz::QuietLog(), FontFallback::SetSearchList({"/nonexistent/font.ttf"}), true);
    (void)ready;
    std::unique_ptr<Font> font = Font::FromBytes(std::vector<unsigned char>(data, data + size), "fuzz.ttf");
    if (!font) return 0;
    FUZZ_CHECK(std::isfinite(font->lineHeight()) && font->lineHeight() > 0.0f, "a sensible line height");
    static const char* texts[] = {"Herd Hop",
                                  "Zo\xC3\xAB \xD0\x94\xD0\xB0\xD1\x80\xD1\x8C\xD1\x8F",
                                  "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 abc",
                                  "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12",
                                  "\xE0\xA4\x95\xE0\xA4\xBF \xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88",
                                  "\xE5\xB0\x8F\xE6\x98\x8E\n\xE3\x81\x95"};
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    atlas.BeginFrame();
    TextLayout layout;
    for (const char* text : texts) {
        const ShapedText& shaped = TextShaper::Shape(*font, text);
        for (const ShapedGlyph& g : shaped.glyphs) {
            FUZZ_CHECK(std::isfinite(g.advance) && std::isfinite(g.offset.x) && std::isfinite(g.offset.y),
                       "finite glyph positions");
            if (g.font == font.get()) {
                const GlyphAtlas::Entry& entry = atlas.Get(*font, g.glyph);
                FUZZ_CHECK(std::isfinite(entry.size.x) && std::isfinite(entry.offset.y),
                           "a finite glyph box");
            }
        }
        layout.Build(*font, text, 40.0f, 300.0f);
        layout.Place(Rect{0, 0, 300, 200}, TextAnchor::MiddleCenter);
        FUZZ_CHECK(std::isfinite(layout.width()) && std::isfinite(layout.endPen().x), "a finite layout");
    }
    // The font goes with this input: nothing shaped with it may outlive it.
    TextShaper::Forget();
    return 0;
}
