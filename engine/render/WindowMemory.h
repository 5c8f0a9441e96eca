#pragma once
// The desktop window's place, size and full-screen state, remembered in the player's
// preference store from one start to the next.
namespace engine {

struct RenderSettings;
class RenderService;

/// Window settings for this start: `width` x `height` when both are > 0 (--window), else the
/// size remembered from the last start, else the largest 16:9 size that fits the display.
void ApplyWindowMemory(RenderSettings& settings, int width, int height);
/// Stores where the window is now; does nothing without a window.
void RememberWindow(const RenderService& renderer);

}  // namespace engine
