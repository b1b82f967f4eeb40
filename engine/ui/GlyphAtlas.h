#pragma once
// GlyphAtlas: one texture of glyph distance fields shared by every font, so a whole canvas of text in any
// mix of scripts stays one draw call. A glyph is drawn by FreeType at a 48 pixel em on first use, turned
// into a signed distance field (which scales to any size and gives outlines for free) and packed on shelves.
// When the atlas is full it starts again empty at the next frame, and the glyphs on screen bake again.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

class Font;

class GlyphAtlas {
  public:
    struct Entry {
        // The baked bitmap: its bottom-left corner relative to the pen on the baseline and its size, in ems.
        glm::vec2 offset{0.0f};
        glm::vec2 size{0.0f};
        glm::vec4 uv{0.0f};    // u0, v0 (bottom), u1, v1 (top)
        bool visible = false;  // has pixels in the atlas (a space has none)
    };

    static constexpr int kSize = 2048;

    static GlyphAtlas& Shared();

    // The glyph's place in the atlas, baked on first use.
    const Entry& Get(const Font& font, uint32_t glyph);
    // Starts a frame's text: an atlas that filled up in the last frame is emptied first.
    void BeginFrame();
    // How many ems one unit of the atlas value (0..1) spans: outlines and soft edges convert through it.
    static float distanceRangeEm();

    const std::vector<uint8_t>& pixels() const { return pixels_; }  // bottom row first (GL's order)
    // Changes whenever glyphs are added, so the renderer knows to upload again; the rows that changed since
    // `MarkUploaded` are [dirtyBegin, dirtyEnd) in GL's order.
    uint64_t version() const { return version_; }
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void MarkUploaded() const { dirtyBegin_ = kSize, dirtyEnd_ = 0; }
    size_t glyphCount() const { return entries_.size(); }

  private:
    GlyphAtlas();
    // False when the atlas has no room left for the glyph.
    bool Bake(const Font& font, uint32_t glyph, Entry& entry);
    void Clear();

    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, Entry> entries_;
    uint64_t version_ = 1;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    mutable int dirtyBegin_ = 0, dirtyEnd_ = kSize;
    bool full_ = false, fullLogged_ = false;
    // Scratch of the distance transform, kept between glyphs.
    std::vector<float> outside_, inside_, f_, d_, z_;
    std::vector<int> v_;
};

}  // namespace engine::ui
