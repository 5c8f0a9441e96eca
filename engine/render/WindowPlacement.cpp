#include "engine/render/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

WindowRect Centred(const WindowRect& usable, int width, int height) {
    return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

}  // namespace

WindowRect DefaultWindowRect(const WindowRect& usable) {
    int w = std::max(usable.width, 1), h = std::max(usable.height, 1);
    int availW = w * 9 / 10, availH = h * 9 / 10;
    // Whole steps of 16 x 9 keep the shape exact; a screen too small for one step gets its
    // own size (nothing sensible fits in a margin there).
    int steps = std::min(availW / 16, availH / 9);
    if (steps < 1) return Centred(usable, w, h);
    return Centred(usable, steps * 16, steps * 9);
}

std::vector<WindowSize> WindowSizesFor(const std::vector<WindowSize>& modes, const WindowRect& usable) {
    std::vector<WindowSize> out;
    for (const WindowSize& m : modes) {
        if (m.width < 640 || m.height < 360 || m.width > usable.width || m.height > usable.height) continue;
        if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    }
    std::sort(out.begin(), out.end(), [](const WindowSize& a, const WindowSize& b) {
        return a.width * a.height != b.width * b.height ? a.width * a.height > b.width * b.height
                                                        : a.width > b.width;
    });
    if (out.empty()) {
        WindowRect r = DefaultWindowRect(usable);
        out.push_back({r.width, r.height});
    }
    return out;
}

WindowRect PlaceWindow(const WindowRect& usable, WindowRect wanted, bool placed) {
    int uw = std::max(usable.width, 1), uh = std::max(usable.height, 1);
    int w = std::max(wanted.width, 1), h = std::max(wanted.height, 1);
    if (w > uw || h > uh) {
        // Shrink by the tighter of the two sides so the window keeps its shape.
        double scale = std::min(static_cast<double>(uw) / w, static_cast<double>(uh) / h);
        w = std::clamp(static_cast<int>(std::lround(w * scale)), 1, uw);
        h = std::clamp(static_cast<int>(std::lround(h * scale)), 1, uh);
    }
    WindowRect r{wanted.x, wanted.y, w, h};
    if (placed && usable.Contains(r)) return r;
    return Centred(usable, w, h);
}

}  // namespace engine
