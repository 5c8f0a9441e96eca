/*
 * Carries the window's size, place and full-screen state from one start to the next through
 * PlayerPrefs. RememberWindow writes the five keys from the live window and saves them;
 * ApplyWindowMemory reads them back into RenderSettings, with 0 standing for a missing value. An
 * explicit size beats the remembered one, and without either the window is fitted to the display.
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
// A remembered size outside these is a damaged value: the window is fitted to the display.
constexpr int kMinSide = 160, kMaxSide = 16384;
}  // namespace

void ApplyWindowMemory(RenderSettings& settings, int width, int height) {
    int w = PlayerPrefs::GetInt(kWidth, 0), h = PlayerPrefs::GetInt(kHeight, 0);
    bool remembered = w >= kMinSide && h >= kMinSide && w <= kMaxSide && h <= kMaxSide;
    if ((w || h) && !remembered) Log::Warning("app", "remembered window size {}x{} ignored", w, h);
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
    // The place counts only beside a valid remembered size, and the keys are checked because 0 is
    // also a real coordinate.
    settings.hasWindowPosition = remembered && PlayerPrefs::HasKey(kX) && PlayerPrefs::HasKey(kY);
    settings.windowX = PlayerPrefs::GetInt(kX, 0);
    settings.windowY = PlayerPrefs::GetInt(kY, 0);
    settings.fullscreen = PlayerPrefs::GetInt(kFullscreen, 0) == 1;
}

void RememberWindow(const RenderService& renderer) {
    WindowRect r;
    bool fullscreen = false;
    // No geometry or an empty rectangle leaves the stored values untouched.
    if (!renderer.WindowGeometry(r, fullscreen) || r.width <= 0 || r.height <= 0) return;
    PlayerPrefs::SetInt(kWidth, r.width);
    PlayerPrefs::SetInt(kHeight, r.height);
    PlayerPrefs::SetInt(kX, r.x);
    PlayerPrefs::SetInt(kY, r.y);
    PlayerPrefs::SetInt(kFullscreen, fullscreen ? 1 : 0);
    PlayerPrefs::Save();
}

}  // namespace engine
