#pragma once
// Font: one face of a font file, read with FreeType (outlines, metrics) and HarfBuzz (shaping). The file is
// read once into memory and checked before either library sees it; whatever FreeType still refuses is
// logged with the file's path and the font is left out, so text falls back to the next font. Metrics are in
// ems (multiply by the font size in canvas units); nothing here needs GL.
//
// Fonts are made once per file and face and kept for the program's life: `Get` for a path, `Default` for
// the game's own font. What letters a font lacks are found in other fonts by FontFallback.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace engine::ui {

class Font {
  public:
    // A glyph's coverage, drawn at `pixelsPerEm`: one byte a pixel, top row first.
    struct Coverage {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        int left = 0, top = 0;  // the bitmap's top-left corner from the pen on the baseline (y up), pixels
    };

    // Files larger than this are refused unread (a font needs far less).
    static constexpr size_t kMaxFileBytes = 64u << 20;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font at `path` (face `faceIndex` of a collection), loaded once and kept; null (logged once) when
    // the file is missing, too large or not a font FreeType and HarfBuzz can read.
    static Font* Get(const std::string& path, int faceIndex = 0);
    // A font made from bytes in memory (`name` names it in messages), not kept; null (logged) when they are
    // not a font FreeType and HarfBuzz can read.
    static std::unique_ptr<Font> FromBytes(std::vector<unsigned char> bytes, const std::string& name,
                                           int faceIndex = 0);
    // The game's font: $HERDHOP_ASSETS/fonts/DejaVuSans.ttf unless SetDefaultPath chose another.
    static Font* Default();
    static void SetDefaultPath(std::string path);
    static std::string DefaultPath();

    const std::string& path() const { return path_; }
    const std::string& familyName() const { return family_; }
    // A small number unique to this font, for the glyph atlas's keys.
    uint32_t id() const { return id_; }

    float ascent() const { return ascent_; }    // ems above the baseline
    float descent() const { return descent_; }  // ems below the baseline (negative)
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // The font's glyph for a code point; 0 (the font's box) when it has none.
    uint32_t GlyphIndex(char32_t codepoint) const;
    bool Has(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }
    // HarfBuzz's font, scaled so that positions come out in font units (divide by unitsPerEm()).
    hb_font_t* shaper() const { return hb_; }
    float unitsPerEm() const { return unitsPerEm_; }
    // Draws a glyph's coverage; false (nothing drawn) for an empty glyph, one FreeType cannot draw, or one
    // whose outline is too large or too complex to be a letter.
    bool Draw(uint32_t glyph, int pixelsPerEm, Coverage& out) const;

  private:
    Font() = default;
    bool Init(const std::string& path, int faceIndex);
    // Reads the font in data_; `path` names it in messages.
    bool Open(const std::string& path, int faceIndex);

    std::vector<unsigned char> data_;  // the file: FreeType and HarfBuzz read it in place
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* hb_ = nullptr;
    float unitsPerEm_ = 1000.0f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    uint32_t id_ = 0;
    std::string path_, family_;
};

}  // namespace engine::ui
