#pragma once
// WindowPlacement: where the game's window opens. The first time it fits the display's usable area (the
// screen less panels and docks) with room for the title bar, keeping the wanted shape; afterwards it opens
// where the player left it, stored in `window.json` in the state directory, unless that place is no longer on
// any display. The file also says whether the window was fullscreen.

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// A rectangle in screen points: top-left corner and size.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const ScreenRect&) const = default;
};

class WindowPlacement {
  public:
    // The wanted size (points) shrunk, keeping its shape, to fit inside `usable` with a margin for the
    // window's frame, and centred on it.
    static ScreenRect FitToArea(int wantedWidth, int wantedHeight, const ScreenRect& usable);
    // Where to open: `remembered` when enough of it lies on one of `displays` (usable areas) to grab and
    // move, no larger than that display, else the wanted size fitted to the first display. With no display
    // known, the wanted size at the origin. Any ints are safe: the sums are taken in 64 bits.
    static ScreenRect Choose(const std::optional<ScreenRect>& remembered, int wantedWidth, int wantedHeight,
                             const std::vector<ScreenRect>& displays);

    // The place stored in `dir`/window.json; nothing when there is none or it cannot be read (logged). A
    // link, FIFO or device there, or a file far too large, is moved aside (logged, and a notice for the
    // player). `fullscreen`, when given, gets whether the window was fullscreen (false when the file does not
    // say).
    static std::optional<ScreenRect> Load(const std::filesystem::path& dir, bool* fullscreen = nullptr);
    // Stores it (a fresh temp file renamed over the old one, no link followed); false (logged) when it
    // cannot be written.
    static bool Save(const std::filesystem::path& dir, const ScreenRect& rect, bool fullscreen = false);
};

}  // namespace engine
