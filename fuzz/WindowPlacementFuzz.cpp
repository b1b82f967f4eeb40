// window.json as the player's disk may hold it, damaged or edited by hand: reading it never throws, and the
// place the window then opens at, on any of a few display layouts, is one SDL can take: a size of at least
// the smallest window, on a display when there is one, every edge computed without overflow.

#include "engine/platform/WindowPlacement.h"
#include "fuzz/FuzzSupport.h"

namespace {

using engine::ScreenRect;

// One laptop screen; two side by side, the second left of the first; a tall one high above the origin.
const std::vector<std::vector<ScreenRect>> kLayouts = {
    {{0, 0, 1366, 740}},
    {{0, 0, 1920, 1050}, {-2560, -300, 2560, 1400}},
    {{100000, -200000, 1080, 1900}},
    {},
};

bool Overlaps(const ScreenRect& r, const ScreenRect& d) {
    const long long right = static_cast<long long>(r.x) + r.w;
    const long long bottom = static_cast<long long>(r.y) + r.h;
    return r.x < static_cast<long long>(d.x) + d.w && right > d.x &&
           r.y < static_cast<long long>(d.y) + d.h && bottom > d.y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::filesystem::path dir = fuzz::Scratch("window-placement");
    fuzz::WriteFile(dir / "window.json", fuzz::Text(data, size));

    std::optional<ScreenRect> remembered;
    fuzz::NoThrow("reading window.json", [&] { remembered = engine::WindowPlacement::Load(dir); });
    for (const auto& displays : kLayouts) {
        ScreenRect place;
        fuzz::NoThrow("placing the window",
                      [&] { place = engine::WindowPlacement::Choose(remembered, 540, 960, displays); });
        FUZZ_CHECK(place.w >= 64 && place.h >= 64, "the window is at least the smallest size");
        if (displays.empty()) continue;
        bool onADisplay = false;
        for (const ScreenRect& d : displays)
            onADisplay = onADisplay || Overlaps(place, d);
        FUZZ_CHECK(onADisplay, "the window opens on a display");
    }
    return 0;
}
