#pragma once
// Font: a TrueType font read with stb_truetype, with a glyph atlas of signed distance fields baked on demand
// (one 1024 x 1024 single-channel texture per font). A distance field scales to any font size and gives text
// outlines for free. Metrics are in ems (multiply by the font size in canvas units); measuring needs no GL.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

struct stbtt_fontinfo;

namespace engine::ui {

class Font {
  public:
    struct Glyph {
        int index = 0;         // the font's glyph index
        float advance = 0.0f;  // ems
        // The baked bitmap: its bottom-left corner relative to the pen on the baseline and its size, in ems.
        glm::vec2 offset{0.0f};
        glm::vec2 size{0.0f};
        glm::vec4 uv{0.0f};  // u0, v0 (bottom), u1, v1 (top) in the atlas
        bool baked = false;
        bool visible = false;  // has pixels in the atlas (a space has none)
    };

    static constexpr int kAtlasSize = 1024;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font at `path`, loaded once and kept; null (logged once) when the file is missing or not a font.
    static Font* Get(const std::string& path);
    // The game's font: $HERDHOP_ASSETS/fonts/DejaVuSans.ttf unless SetDefaultPath chose another.
    static Font* Default();
    static void SetDefaultPath(std::string path);
    static std::string DefaultPath();

    float ascent() const { return ascent_; }    // ems above the baseline
    float descent() const { return descent_; }  // ems below the baseline (negative)
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Metrics of a code point (no baking).
    const Glyph& GetGlyph(char32_t codepoint);
    // The glyph with its distance field in the atlas (baked on first use).
    const Glyph& GetBakedGlyph(char32_t codepoint);
    float Kerning(const Glyph& left, const Glyph& right) const;
    // How many ems one unit of the atlas value (0..1) spans: outlines and soft edges convert through it.
    float distanceRangeEm() const;

    const std::vector<uint8_t>& atlasPixels() const { return atlas_; }
    // Changes whenever glyphs are added to the atlas, so the renderer knows to upload it again.
    uint64_t atlasVersion() const { return atlasVersion_; }

  private:
    Font() = default;
    bool Init(const std::string& path);
    void Bake(Glyph& glyph);

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    float bakeScale_ = 0;  // font units to atlas pixels
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<uint8_t> atlas_;
    uint64_t atlasVersion_ = 1;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool atlasFullLogged_ = false;
    std::string path_;
};

}  // namespace engine::ui
