#include "engine/ui/Font.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/FontFallback.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiChanges.h"

namespace engine::ui {

namespace {

// A glyph bigger than this many ems, or with more outline points, is no letter: damaged data, which the
// rasteriser would take seconds to fill.
constexpr float kMaxGlyphEms = 4.0f;
constexpr int kMaxOutlinePoints = 20000;

std::string g_defaultPath;
Font* g_default = nullptr;  // resolved once per path: labels ask for it many times a frame
bool g_defaultResolved = false;
uint32_t g_nextId = 1;

std::unordered_map<std::string, std::unique_ptr<Font>>& Cache() {
    static std::unordered_map<std::string, std::unique_ptr<Font>> cache;
    return cache;
}

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            Log::Error("UI", "FreeType does not start: no text will show");
            lib = nullptr;
        }
        return lib;
    }();
    return library;
}

uint32_t BigEndian(const std::vector<unsigned char>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k)
        v = (v << 8) | d[at + static_cast<size_t>(k)];
    return v;
}

// One font's table directory at `start`: every table inside the file and the tables text needs. Returns what
// is wrong, or an empty text.
std::string CheckTables(const std::vector<unsigned char>& d, size_t start) {
    constexpr size_t kHeader = 12, kEntry = 16;
    if (start + kHeader > d.size()) return "its table directory runs past the end (cut short?)";
    uint32_t version = BigEndian(d, start, 4);
    if (version != 0x00010000 && version != 0x74727565 /* 'true' */ && version != 0x4F54544F /* 'OTTO' */)
        return "not a TrueType or OpenType font";
    size_t tables = BigEndian(d, start + 4, 2);
    if (start + kHeader + tables * kEntry > d.size())
        return "its table directory runs past the end (cut short?)";
    // Outlines are in glyf and loca, or (OpenType's 'OTTO') in a CFF table of either version.
    std::string missing =
        version == 0x4F54544F ? "cmap head hhea hmtx maxp " : "cmap head hhea hmtx loca glyf maxp ";
    for (size_t t = 0; t < tables; ++t) {
        size_t entry = start + kHeader + t * kEntry;
        std::string tag(reinterpret_cast<const char*>(&d[entry]), 4);
        uint64_t offset = BigEndian(d, entry + 8, 4), length = BigEndian(d, entry + 12, 4);
        if (offset + length > d.size()) return "table " + tag + " runs past the end (cut short?)";
        if (auto at = missing.find(tag + " "); at != std::string::npos) missing.erase(at, 5);
    }
    if (!missing.empty()) return "lacks the tables " + missing.substr(0, missing.size() - 1);
    return {};
}

// FreeType and HarfBuzz read a font's tables by the offsets the file gives, so a cut or damaged file is
// checked first: a font (or a collection holding face `index`) whose tables all lie inside the file.
std::string CheckFont(const std::vector<unsigned char>& d, int index) {
    if (d.size() < 12) return "too short for a font (" + std::to_string(d.size()) + " bytes)";
    if (BigEndian(d, 0, 4) != 0x74746366 /* 'ttcf' */) {
        if (index != 0) return "not a font collection";
        return CheckTables(d, 0);
    }
    size_t faces = BigEndian(d, 8, 4);
    if (index < 0 || static_cast<size_t>(index) >= faces) return "has no face " + std::to_string(index);
    if (12 + faces * 4 > d.size()) return "its face list runs past the end (cut short?)";
    return CheckTables(d, BigEndian(d, 12 + static_cast<size_t>(index) * 4, 4));
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out, std::string& problem) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        problem = "cannot open the file";
        return false;
    }
    // Read in blocks up to the cap: a device or an endless file stops there.
    unsigned char block[1 << 16];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0) {
        if (out.size() + got > Font::kMaxFileBytes) {
            std::fclose(f);
            problem = "larger than " + std::to_string(Font::kMaxFileBytes >> 20) + " MB: not read";
            return false;
        }
        out.insert(out.end(), block, block + got);
    }
    std::fclose(f);
    return true;
}

}  // namespace

Font::~Font() {
    if (hb_) hb_font_destroy(hb_);
    if (face_) FT_Done_Face(face_);
}

Font* Font::Get(const std::string& path, int faceIndex) {
    auto& cache = Cache();
    const std::string key = faceIndex == 0 ? path : path + "#" + std::to_string(faceIndex);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<Font> font(new Font());
    if (!font->Init(path, faceIndex)) font.reset();  // remembered as missing: logged once
    return cache.emplace(key, std::move(font)).first->second.get();
}

Font* Font::Default() {
    if (!g_defaultResolved) {
        g_default = Get(DefaultPath());
        // A game font that cannot be read gives way to another font, so the game still speaks.
        if (!g_default) {
            g_default = FontFallback::Substitute();
            if (g_default) Log::Info("UI", "the game's text is drawn in " + g_default->path() + " instead");
        }
        g_defaultResolved = true;
    }
    return g_default;
}

void Font::SetDefaultPath(std::string path) {
    g_defaultPath = std::move(path);
    g_defaultResolved = false;
    TextShaper::Forget();       // what was shaped with the old font is shaped again
    UiChanges::SizesChanged();  // every label in the default font measures again
}

std::string Font::DefaultPath() {
    if (!g_defaultPath.empty()) return g_defaultPath;
    // The same assets root as every other resource: HERDHOP_ASSETS, else the assets beside the executable.
    return (Resources::assetsRoot() / "fonts" / "DejaVuSans.ttf").string();
}

std::unique_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, const std::string& name,
                                      int faceIndex) {
    std::unique_ptr<Font> font(new Font());
    font->data_ = std::move(bytes);
    if (font->data_.size() > kMaxFileBytes || !font->Open(name, faceIndex)) font.reset();
    return font;
}

bool Font::Init(const std::string& path, int faceIndex) {
    std::string problem;
    if (!ReadFile(path, data_, problem)) {
        Log::Error("UI", "font " + path + ": " + problem + "; its letters come from other fonts");
        return false;
    }
    return Open(path, faceIndex);
}

bool Font::Open(const std::string& path, int faceIndex) {
    path_ = path;
    auto refuse = [&](const std::string& problem) {
        Log::Error("UI", "font " + path + ": " + problem + "; its letters come from other fonts");
        return false;
    };
    std::string problem;
    if (problem = CheckFont(data_, faceIndex); !problem.empty()) return refuse(problem);
    FT_Library library = Library();
    if (!library) return refuse("FreeType is not running");
    FT_Error error =
        FT_New_Memory_Face(library, data_.data(), static_cast<FT_Long>(data_.size()), faceIndex, &face_);
    if (error != 0) {
        face_ = nullptr;
        const char* text = FT_Error_String(error);
        return refuse(std::string("FreeType cannot read it (") +
                      (text ? text : "error " + std::to_string(error)) + ")");
    }
    if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) return refuse("has no outlines");
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) return refuse("has no Unicode character map");
    unitsPerEm_ = static_cast<float>(face_->units_per_EM);
    ascent_ = static_cast<float>(face_->ascender) / unitsPerEm_;
    descent_ = static_cast<float>(face_->descender) / unitsPerEm_;
    float height = static_cast<float>(face_->height) / unitsPerEm_;
    lineGap_ = height > ascent_ - descent_ ? height - (ascent_ - descent_) : 0.0f;
    if (!(ascent_ > 0.0f && ascent_ < 4.0f && descent_ <= 0.0f && descent_ > -4.0f))
        return refuse("its ascent and descent are out of any sensible range");
    family_ = face_->family_name ? face_->family_name : "";

    hb_blob_t* blob =
        hb_blob_create(reinterpret_cast<const char*>(data_.data()), static_cast<unsigned>(data_.size()),
                       HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    hb_blob_destroy(blob);
    hb_ = hb_font_create(face);
    hb_face_destroy(face);
    int upem = static_cast<int>(face_->units_per_EM);
    hb_font_set_scale(hb_, upem, upem);
    hb_ot_font_set_funcs(hb_);
    id_ = g_nextId++;
    return true;
}

uint32_t Font::GlyphIndex(char32_t codepoint) const {
    return face_ ? FT_Get_Char_Index(face_, codepoint) : 0;
}

bool Font::Draw(uint32_t glyph, int pixelsPerEm, Coverage& out) const {
    out.width = out.height = 0;
    if (!face_ || FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) return false;
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points <= 0) return false;
    if (slot->outline.n_points > kMaxOutlinePoints) return false;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const long limit = static_cast<long>(kMaxGlyphEms * static_cast<float>(pixelsPerEm) * 64.0f);
    if (box.xMax - box.xMin > limit || box.yMax - box.yMin > limit || box.xMin < -limit ||
        box.xMax > 2 * limit || box.yMin < -limit || box.yMax > limit)
        return false;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
    return true;
}

}  // namespace engine::ui
