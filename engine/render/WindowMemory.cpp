/*
 * Carries the window's size, place, full-screen and vsync choices between runs through
 * PlayerPrefs. ApplyWindowMemory fills the settings from the stored values, so it has to run
 * before a backend is started with them. The setters change the live window and save at once,
 * while RememberWindow stores the geometry the renderer reports.
 */
#include "engine/render/WindowMemory.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderService.h"

namespace engine {

namespace {
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kFullscreen = "WindowFullscreen";
constexpr const char* kVsync = "WindowVsync";
// A remembered size outside these is a damaged value: the window is fitted to the display.
constexpr int kMinSide = 160, kMaxSide = 16384;
}  // namespace

void ApplyWindowMemory(RenderSettings& settings, int width, int height) {
    int w = PlayerPrefs::GetInt(kWidth, 0), h = PlayerPrefs::GetInt(kHeight, 0);
    bool remembered = w >= kMinSide && h >= kMinSide && w <= kMaxSide && h <= kMaxSide;
    // Both zero is what an empty store gives, so it raises no warning. A stored 100x900 does,
    // because 100 is below kMinSide.
    if ((w || h) && !remembered) Log::Warning("app", "remembered window size {}x{} ignored", w, h);
    // A size passed in beats the remembered one, but only with both sides positive; 800x0 falls
    // through to the stored size.
    if (width > 0 && height > 0) {
        settings.width = width;
        settings.height = height;
        settings.fitToDisplay = false;
    } else if (remembered) {
        settings.width = w;
        settings.height = h;
        settings.fitToDisplay = false;
    } else {
        settings.fitToDisplay = true;
    }
    // The position counts only beside a valid stored size, yet it still applies when the caller
    // gave its own size.
    settings.hasWindowPosition = remembered && PlayerPrefs::HasKey(kX) && PlayerPrefs::HasKey(kY);
    settings.windowX = PlayerPrefs::GetInt(kX, 0);
    settings.windowY = PlayerPrefs::GetInt(kY, 0);
    settings.fullscreen = PlayerPrefs::GetInt(kFullscreen, 0) == 1;
    // Vsync defaults to on and any nonzero value enables it, whereas full screen needs exactly 1.
    settings.vsync = PlayerPrefs::GetInt(kVsync, 1) != 0;
}

void SetWindowFullscreen(RenderService& renderer, bool on) {
    renderer.SetFullscreen(on);
    PlayerPrefs::SetInt(kFullscreen, on ? 1 : 0);
    PlayerPrefs::Save();
}

bool WindowFullscreenSetting() {
    return PlayerPrefs::GetInt(kFullscreen, 0) == 1;
}

void SetWindowVsync(RenderService& renderer, bool on) {
    renderer.SetVsync(on);
    PlayerPrefs::SetInt(kVsync, on ? 1 : 0);
    PlayerPrefs::Save();
}

bool WindowVsyncSetting() {
    return PlayerPrefs::GetInt(kVsync, 1) != 0;
}

void SetWindowSizeSetting(RenderService& renderer, int width, int height) {
    if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide) return;
    renderer.SetWindowSize(width, height);
    PlayerPrefs::SetInt(kWidth, width);
    PlayerPrefs::SetInt(kHeight, height);
    PlayerPrefs::Save();
}

WindowSize WindowSizeSetting(const RenderService& renderer) {
    WindowRect r;
    bool fullscreen = false;
    // In full screen the window backend reports the windowed size here. When no geometry is
    // available the stored pair is returned, 0x0 if nothing was saved.
    if (renderer.WindowGeometry(r, fullscreen)) return {r.width, r.height};
    return {PlayerPrefs::GetInt(kWidth, 0), PlayerPrefs::GetInt(kHeight, 0)};
}

void RememberWindow(const RenderService& renderer) {
    WindowRect r;
    bool fullscreen = false;
    // Without usable geometry the earlier stored values stay untouched.
    if (!renderer.WindowGeometry(r, fullscreen) || r.width <= 0 || r.height <= 0) return;
    PlayerPrefs::SetInt(kWidth, r.width);
    PlayerPrefs::SetInt(kHeight, r.height);
    PlayerPrefs::SetInt(kX, r.x);
    PlayerPrefs::SetInt(kY, r.y);
    PlayerPrefs::SetInt(kFullscreen, fullscreen ? 1 : 0);
    PlayerPrefs::Save();
}

}  // namespace engine
