#include "engine/platform/WindowPlacement.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Platform";
constexpr const char* kFileName = "window.json";
// Share of the usable area a fitted window may take: the rest is for its title bar and frame.
constexpr double kFitShare = 0.9;
// A remembered window must show at least this much (points) on a display to be grabbed and moved back.
constexpr int kMinVisible = 64;
constexpr int kMinSize = 64;

int Overlap(int a0, int aLength, int b0, int bLength) {
    return std::max(0, std::min(a0 + aLength, b0 + bLength) - std::max(a0, b0));
}

}  // namespace

ScreenRect WindowPlacement::FitToArea(int wantedWidth, int wantedHeight, const ScreenRect& usable) {
    const double room = std::min(kFitShare * usable.w / wantedWidth, kFitShare * usable.h / wantedHeight);
    const double scale = std::min(1.0, room);
    ScreenRect r;
    r.w = std::max(kMinSize, static_cast<int>(wantedWidth * scale));
    r.h = std::max(kMinSize, static_cast<int>(wantedHeight * scale));
    r.x = usable.x + (usable.w - r.w) / 2;
    r.y = usable.y + (usable.h - r.h) / 2;
    return r;
}

ScreenRect WindowPlacement::Choose(const std::optional<ScreenRect>& remembered, int wantedWidth,
                                   int wantedHeight, const std::vector<ScreenRect>& displays) {
    if (remembered && remembered->w >= kMinSize && remembered->h >= kMinSize) {
        for (const ScreenRect& d : displays) {
            // The top edge (where the title bar is) must be on the display.
            const bool topOnDisplay = remembered->y >= d.y && remembered->y < d.y + d.h - kMinVisible / 2;
            if (topOnDisplay && Overlap(remembered->x, remembered->w, d.x, d.w) >= kMinVisible &&
                Overlap(remembered->y, remembered->h, d.y, d.h) >= kMinVisible)
                return *remembered;
        }
    }
    if (displays.empty()) return {0, 0, wantedWidth, wantedHeight};
    return FitToArea(wantedWidth, wantedHeight, displays.front());
}

std::optional<ScreenRect> WindowPlacement::Load(const std::filesystem::path& dir, bool* fullscreen) {
    if (fullscreen) *fullscreen = false;
    const std::filesystem::path file = dir / kFileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // the first launch
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    ScreenRect r;
    const char* fields[] = {"x", "y", "width", "height"};
    int* values[] = {&r.x, &r.y, &r.w, &r.h};
    for (int i = 0; i < 4; ++i) {
        if (!j.is_object() || !j.contains(fields[i]) || !j[fields[i]].is_number_integer()) {
            Log::Error(kTag, file.string() + ": field \"" + fields[i] +
                                 "\" is not an integer; the window opens at its default place");
            return std::nullopt;
        }
        *values[i] = j[fields[i]].get<int>();
    }
    if (fullscreen && j.contains("fullscreen") && j["fullscreen"].is_boolean())
        *fullscreen = j["fullscreen"].get<bool>();
    return r;
}

bool WindowPlacement::Save(const std::filesystem::path& dir, const ScreenRect& rect, bool fullscreen) {
    const std::filesystem::path file = dir / kFileName;
    const std::filesystem::path temp = dir / (std::string(kFileName) + ".tmp");
    nlohmann::ordered_json j;
    j["x"] = rect.x;
    j["y"] = rect.y;
    j["width"] = rect.w;
    j["height"] = rect.h;
    j["fullscreen"] = fullscreen;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump() << '\n';
        if (!out) {
            Log::Error(kTag, "cannot write " + temp.string() + "; the window's place is not remembered");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Error(kTag, "cannot replace " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
