#pragma once
// The desktop window's place, size and full-screen state, remembered in the player's
// preference store from one start to the next.
#include "engine/render/WindowPlacement.h"

namespace engine {

struct RenderSettings;
class RenderService;

/// Window settings for this start: `width` x `height` when both are > 0 (--window), else the
/// size remembered from the last start, else the largest 16:9 size that fits the display.
void ApplyWindowMemory(RenderSettings& settings, int width, int height);
/// Stores where the window is now; does nothing without a window.
void RememberWindow(const RenderService& renderer);

// The settings page's display rows: each applies at once and is stored for the next start.
void SetWindowFullscreen(RenderService& renderer, bool on);
bool WindowFullscreenSetting();
/// On by default.
void SetWindowVsync(RenderService& renderer, bool on);
bool WindowVsyncSetting();
/// The windowed size (kept while full screen, taken when it ends).
void SetWindowSizeSetting(RenderService& renderer, int width, int height);
/// The window's size now, else the stored one (0 x 0 when none).
WindowSize WindowSizeSetting(const RenderService& renderer);

}  // namespace engine
