#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/ui/Font.h"

namespace engine::ui {

namespace {

// Glyphs are drawn with a 48 pixel em and carry 6 pixels of distance on either side of the outline.
constexpr int kBakeEmPixels = 48;
constexpr int kPadding = 6;
constexpr float kInf = 1e20f;
constexpr size_t kMaxEntries = 1u << 16;

// One line of the exact squared Euclidean distance transform (Felzenszwalb and Huttenlocher): `f` holds each
// pixel's squared distance along the other axis; on return `d` holds the lower envelope of the parabolas.
void Transform1D(const float* f, float* d, int n, int* v, float* z) {
    auto parabolaMeet = [&](int q, int r) {
        return ((f[q] + static_cast<float>(q * q)) - (f[r] + static_cast<float>(r * r))) /
               static_cast<float>(2 * q - 2 * r);
    };
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    for (int q = 1; q < n; ++q) {
        float s = parabolaMeet(q, v[k]);
        while (s <= z[k]) {
            --k;
            s = parabolaMeet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q))
            ++k;
        const float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {}

float GlyphAtlas::distanceRangeEm() {
    // 0..1 of the atlas value spans twice the padding.
    return 2.0f * kPadding / static_cast<float>(kBakeEmPixels);
}

void GlyphAtlas::Clear() {
    entries_.clear();
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyBegin_ = 0;
    dirtyEnd_ = kSize;
    ++version_;
    full_ = false;
}

void GlyphAtlas::BeginFrame() {
    // Glyphs with no pixels take no room but an entry each: a great many of them start the atlas again too.
    if (full_ || entries_.size() > kMaxEntries) Clear();
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const Font& font, uint32_t glyph) {
    const uint64_t key = (static_cast<uint64_t>(font.id()) << 32) | glyph;
    auto [it, added] = entries_.try_emplace(key);
    if (!added || Bake(font, glyph, it->second)) return it->second;
    // No room: nothing is drawn this frame, and the glyph is tried again once the atlas starts again.
    entries_.erase(it);
    static const Entry none;
    return none;
}

bool GlyphAtlas::Bake(const Font& font, uint32_t glyph, Entry& entry) {
    static Font::Coverage coverage;
    if (!font.Draw(glyph, kBakeEmPixels, coverage)) return true;  // nothing to draw (a space)
    const int w = coverage.width + 2 * kPadding, h = coverage.height + 2 * kPadding;
    // Shelf packing, one pixel apart so bilinear sampling never bleeds between glyphs.
    if (shelfX_ + w + 1 > kSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kSize || w + 1 > kSize) {
        if (!fullLogged_) Log::Info("UI", "the glyph atlas is full: it starts again at the next frame");
        fullLogged_ = true;
        full_ = true;
        return false;
    }

    // Squared distances to the nearest pixel outside and inside the outline. A partly covered pixel sits
    // (0.5 - coverage) pixels from the edge, which keeps the field smooth below a pixel.
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    outside_.assign(count, kInf);
    inside_.assign(count, 0.0f);
    for (int y = 0; y < coverage.height; ++y)
        for (int x = 0; x < coverage.width; ++x) {
            const float a = coverage.pixels[static_cast<size_t>(y * coverage.width + x)] / 255.0f;
            const size_t at = static_cast<size_t>((y + kPadding) * w + x + kPadding);
            if (a >= 1.0f) {
                outside_[at] = 0.0f;
                inside_[at] = kInf;
            } else if (a > 0.0f) {
                const float out = std::max(0.0f, 0.5f - a), in = std::max(0.0f, a - 0.5f);
                outside_[at] = out * out;
                inside_[at] = in * in;
            }
        }
    const int longest = std::max(w, h);
    f_.resize(static_cast<size_t>(longest));
    d_.resize(static_cast<size_t>(longest));
    z_.resize(static_cast<size_t>(longest) + 1);
    v_.resize(static_cast<size_t>(longest));
    for (std::vector<float>* grid : {&outside_, &inside_}) {
        float* g = grid->data();
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                f_[static_cast<size_t>(y)] = g[y * w + x];
            Transform1D(f_.data(), d_.data(), h, v_.data(), z_.data());
            for (int y = 0; y < h; ++y)
                g[y * w + x] = d_[static_cast<size_t>(y)];
        }
        for (int y = 0; y < h; ++y) {
            std::copy(g + y * w, g + (y + 1) * w, f_.begin());
            Transform1D(f_.data(), d_.data(), w, v_.data(), z_.data());
            std::copy(d_.begin(), d_.begin() + w, g + y * w);
        }
    }
    // Inside is above 128, the edge at 128, and the padding spans the rest of the byte on either side. The
    // atlas is stored bottom row first, so bitmap row y lands at its flipped row.
    for (int y = 0; y < h; ++y) {
        const int row = kSize - 1 - (shelfY_ + y);
        uint8_t* out = pixels_.data() + static_cast<size_t>(row) * kSize + shelfX_;
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y * w + x);
            const float distance = std::sqrt(outside_[at]) - std::sqrt(inside_[at]);  // pixels, + outside
            const float value = 128.0f - distance * (128.0f / kPadding);
            out[x] = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
        }
        dirtyBegin_ = std::min(dirtyBegin_, row);
        dirtyEnd_ = std::max(dirtyEnd_, row + 1);
    }

    const float inv = 1.0f / kBakeEmPixels;
    entry.offset = {static_cast<float>(coverage.left - kPadding) * inv,
                    static_cast<float>(coverage.top - coverage.height - kPadding) * inv};
    entry.size = {static_cast<float>(w) * inv, static_cast<float>(h) * inv};
    const float size = static_cast<float>(kSize);
    entry.uv = {static_cast<float>(shelfX_) / size, static_cast<float>(kSize - shelfY_ - h) / size,
                static_cast<float>(shelfX_ + w) / size, static_cast<float>(kSize - shelfY_) / size};
    entry.visible = true;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    ++version_;
    return true;
}

}  // namespace engine::ui
