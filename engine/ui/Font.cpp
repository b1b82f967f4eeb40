#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiChanges.h"

namespace engine::ui {

namespace {

// Glyphs are baked with a 48 pixel em and 6 pixels of distance on either side of the outline.
constexpr float kBakeEmPixels = 48.0f;
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
constexpr float kPixelDistScale = 128.0f / kPadding;

std::string g_defaultPath;
Font* g_default = nullptr;  // resolved once per path: labels ask for it many times a frame
bool g_defaultResolved = false;

std::unordered_map<std::string, std::unique_ptr<Font>>& Cache() {
    static std::unordered_map<std::string, std::unique_ptr<Font>> cache;
    return cache;
}

uint32_t BigEndian(const std::vector<unsigned char>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k)
        v = (v << 8) | d[at + static_cast<size_t>(k)];
    return v;
}

// The font reader trusts the file's own offsets, so a cut or damaged file is checked first: a TrueType
// header, a table directory inside the file, every table inside the file, and the tables text needs.
// Returns what is wrong, or an empty text.
std::string CheckTrueType(const std::vector<unsigned char>& d) {
    constexpr size_t kHeader = 12, kEntry = 16;
    if (d.size() < kHeader) return "too short for a font (" + std::to_string(d.size()) + " bytes)";
    uint32_t version = BigEndian(d, 0, 4);
    if (version != 0x00010000 && version != 0x74727565 /* 'true' */) return "not a TrueType font";
    size_t tables = BigEndian(d, 4, 2);
    if (kHeader + tables * kEntry > d.size()) return "its table directory runs past the end (cut short?)";
    std::string missing = "cmap head hhea hmtx loca glyf maxp ";
    for (size_t t = 0; t < tables; ++t) {
        size_t entry = kHeader + t * kEntry;
        std::string tag(reinterpret_cast<const char*>(&d[entry]), 4);
        uint64_t offset = BigEndian(d, entry + 8, 4), length = BigEndian(d, entry + 12, 4);
        if (offset + length > d.size()) return "table " + tag + " runs past the end (cut short?)";
        if (auto at = missing.find(tag + " "); at != std::string::npos) missing.erase(at, 5);
    }
    if (!missing.empty()) return "lacks the tables " + missing.substr(0, missing.size() - 1);
    return {};
}

}  // namespace

Font::~Font() = default;

Font* Font::Get(const std::string& path) {
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<Font> font(new Font());
    if (!font->Init(path)) font.reset();  // remembered as missing: logged once
    return cache.emplace(path, std::move(font)).first->second.get();
}

Font* Font::Default() {
    if (!g_defaultResolved) {
        g_default = Get(DefaultPath());
        g_defaultResolved = true;
    }
    return g_default;
}

void Font::SetDefaultPath(std::string path) {
    g_defaultPath = std::move(path);
    g_defaultResolved = false;
    UiChanges::SizesChanged();  // every label in the default font measures again
}

std::string Font::DefaultPath() {
    if (!g_defaultPath.empty()) return g_defaultPath;
    // The same assets root as every other resource: HERDHOP_ASSETS, else the assets beside the executable.
    return (Resources::assetsRoot() / "fonts" / "DejaVuSans.ttf").string();
}

bool Font::Init(const std::string& path) {
    path_ = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("UI", "font " + path + ": cannot open the file; text will not show");
        return false;
    }
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (std::string problem = CheckTrueType(data_); !problem.empty()) {
        Log::Error("UI", "font " + path + ": " + problem + "; text will not show");
        return false;
    }
    info_ = std::make_unique<stbtt_fontinfo>();
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info_.get(), data_.data(), offset)) {
        Log::Error("UI", "font " + path + ": not a TrueType font; text will not show");
        return false;
    }
    float emScale = stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &lineGap);
    ascent_ = ascent * emScale;
    descent_ = descent * emScale;
    lineGap_ = lineGap * emScale;
    bakeScale_ = stbtt_ScaleForMappingEmToPixels(info_.get(), kBakeEmPixels);
    atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    return true;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    g.index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info_.get(), g.index, &advance, &lsb);
    g.advance = advance * stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
    return glyphs_.emplace(codepoint, g).first->second;
}

const Font::Glyph& Font::GetBakedGlyph(char32_t codepoint) {
    GetGlyph(codepoint);
    Glyph& g = glyphs_.find(codepoint)->second;
    if (!g.baked) Bake(g);
    return g;
}

float Font::Kerning(const Glyph& left, const Glyph& right) const {
    int kern = stbtt_GetGlyphKernAdvance(info_.get(), left.index, right.index);
    return kern == 0 ? 0.0f : kern * stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
}

float Font::distanceRangeEm() const {
    return (255.0f / kPixelDistScale) / kBakeEmPixels;
}

void Font::Bake(Glyph& g) {
    g.baked = true;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(info_.get(), bakeScale_, g.index, kPadding, kOnEdge,
                                           kPixelDistScale, &w, &h, &xoff, &yoff);
    if (!sdf) return;  // nothing to draw (a space)
    // Shelf packing, one pixel apart so bilinear sampling never bleeds between glyphs.
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize || w + 1 > kAtlasSize) {
        if (!atlasFullLogged_)
            Log::Error("UI", "font " + path_ + ": glyph atlas is full; some letters will not show");
        atlasFullLogged_ = true;
        stbtt_FreeSDF(sdf, nullptr);
        return;
    }
    // The atlas is stored bottom row first (GL's texture order), so a bitmap row y lands at its flipped row.
    for (int y = 0; y < h; ++y) {
        int row = kAtlasSize - 1 - (shelfY_ + y);
        std::copy(sdf + y * w, sdf + (y + 1) * w,
                  atlas_.begin() + static_cast<size_t>(row) * kAtlasSize + shelfX_);
    }
    stbtt_FreeSDF(sdf, nullptr);

    float inv = 1.0f / kBakeEmPixels;
    g.offset = {xoff * inv, -(yoff + h) * inv};
    g.size = {w * inv, h * inv};
    float size = static_cast<float>(kAtlasSize);
    g.uv = {shelfX_ / size, (kAtlasSize - shelfY_ - h) / size, (shelfX_ + w) / size,
            (kAtlasSize - shelfY_) / size};
    g.visible = true;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    ++atlasVersion_;
}

}  // namespace engine::ui
