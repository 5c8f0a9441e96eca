#pragma once
// Where the desktop window opens: sizes and places it on the display it opens on. Plain
// arithmetic on rectangles, so every rule is testable without a display.
//   - a first start gets the largest 16:9 size inside the display's usable area (the screen
//     less task bars and docks) less a margin of 5 % on every side, in steps of 16 x 9 pixels;
//   - a remembered or asked-for size is kept when it fits, else shrunk to fit (same shape);
//   - a remembered place is kept when the whole window lies on the usable area, else the
//     window is centred on it.
#include <vector>

namespace engine {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
    /// True when `r` lies wholly inside this rectangle.
    bool Contains(const WindowRect& r) const {
        return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
    }
};

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

/// The window sizes offered for a display: its modes' sizes that fit its usable area, each once,
/// largest first; the usable area's default size (DefaultWindowRect) when no mode fits.
std::vector<WindowSize> WindowSizesFor(const std::vector<WindowSize>& modes, const WindowRect& usable);

/// The first-start window on a display with this usable area, centred on it.
WindowRect DefaultWindowRect(const WindowRect& usable);

/// A window of `wanted` size, at `wanted`'s place when `placed`, fitted to `usable`.
WindowRect PlaceWindow(const WindowRect& usable, WindowRect wanted, bool placed);

}  // namespace engine
