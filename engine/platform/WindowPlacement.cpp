#include "engine/platform/WindowPlacement.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/files/DataFile.h"
#include "engine/files/StorageNotices.h"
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
// window.json holds four numbers: anything near this size is not the game's.
constexpr size_t kMaxFileBytes = 64 * 1024;

// In 64 bits: a stored place or size may be anything an int holds, and their sums must not wrap.
long long Overlap(long long a0, long long aLength, long long b0, long long bLength) {
    return std::max(0LL, std::min(a0 + aLength, b0 + bLength) - std::max(a0, b0));
}

bool Fits(const ScreenRect& r, const ScreenRect& d) {
    // The top edge (where the title bar is) must be on the display.
    const long long y = r.y;
    const bool topOnDisplay = y >= d.y && y < static_cast<long long>(d.y) + d.h - kMinVisible / 2;
    return topOnDisplay && Overlap(r.x, r.w, d.x, d.w) >= kMinVisible &&
           Overlap(r.y, r.h, d.y, d.h) >= kMinVisible;
}

}  // namespace

ScreenRect WindowPlacement::FitToArea(int wantedWidth, int wantedHeight, const ScreenRect& usable) {
    // The tighter axis sets one scale for both sides: 1000x1800 wanted on 1600x1000 gives
    // min(1.44, 0.5), so the window is 500x900 at offset (550, 50).
    const double room = std::min(kFitShare * usable.w / wantedWidth, kFitShare * usable.h / wantedHeight);
    const double scale = std::min(1.0, room);
    ScreenRect r;
    // The minimum is applied to each side after scaling, so a very narrow shape can lose its
    // proportions here.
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
            if (!Fits(*remembered, d)) continue;
            // Never larger than the display it is on: a window bigger than any screen may not open at all. A
            // side cut to the display's is laid along it, or the cut window could lie beside the display.
            ScreenRect r = *remembered;
            if (r.w > std::max(kMinSize, d.w)) {
                r.w = std::max(kMinSize, d.w);
                r.x = d.x;
            }
            if (r.h > std::max(kMinSize, d.h)) {
                r.h = std::max(kMinSize, d.h);
                r.y = d.y;
            }
            return r;
        }
    }
    if (displays.empty()) return {0, 0, wantedWidth, wantedHeight};
    return FitToArea(wantedWidth, wantedHeight, displays.front());
}

std::optional<ScreenRect> WindowPlacement::Load(const std::filesystem::path& dir, bool* fullscreen) {
    if (fullscreen) *fullscreen = false;
    const std::filesystem::path file = dir / kFileName;
    const FileRead read = DataFile::Read(file, kMaxFileBytes);
    if (read.status == FileRead::Status::Missing) return std::nullopt;  // the first launch
    if (read.status == FileRead::Status::NotRegular || read.status == FileRead::Status::TooLarge) {
        // Not ours to read, nor to replace through: moved out of the way so the next save writes a file.
        std::string error;
        auto aside = DataFile::MoveAside(file, "aside", &error);
        Log::Error(kTag, file.string() + " " + read.problem + "; " +
                             (aside ? "it is moved aside as " + aside->filename().string()
                                    : "it cannot be moved aside (" + error + ")") +
                             " and the window opens at its default place");
        StorageNotices::Add(StorageNotices::kFileSetAside);
        return std::nullopt;
    }
    if (read.status != FileRead::Status::Ok) {
        Log::Error(kTag, file.string() + " " + read.problem + "; the window opens at its default place");
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(read.text, nullptr, false);
    ScreenRect r;
    const char* fields[] = {"x", "y", "width", "height"};
    int* values[] = {&r.x, &r.y, &r.w, &r.h};
    for (int i = 0; i < 4; ++i) {
        const bool isInt = j.is_object() && j.contains(fields[i]) && j[fields[i]].is_number_integer();
        const bool fits =
            isInt && (j[fields[i]].is_number_unsigned() ? j[fields[i]].get<unsigned long long>() <= INT_MAX
                                                        : j[fields[i]].get<long long>() >= INT_MIN &&
                                                              j[fields[i]].get<long long>() <= INT_MAX);
        if (!fits) {
            Log::Error(kTag, file.string() + ": field \"" + fields[i] + "\" is not " +
                                 (isInt ? "a 32-bit integer" : "an integer") +
                                 "; the window opens at its default place");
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
    nlohmann::ordered_json j;
    j["x"] = rect.x;
    j["y"] = rect.y;
    j["width"] = rect.w;
    j["height"] = rect.h;
    j["fullscreen"] = fullscreen;
    std::string error;
    if (!DataFile::WriteReplacing(file, j.dump() + "\n", &error)) {
        Log::Error(kTag, error + "; the window's place is not remembered");
        return false;
    }
    return true;
}

}  // namespace engine
