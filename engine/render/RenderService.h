#pragma once
// RenderService: the renderer of the current App (App::Current().Get<RenderService>()).
//
// Backend choice, made at the first frame drawn (or when a screenshot is asked for):
//   headless App            -> the null backend: no GL calls at all, nothing drawn;
//   headless + screenshot, or settings.offscreen (or CRASHLINE_RENDER=offscreen)
//                           -> offscreen GL through Mesa's EGL surfaceless platform into a
//                              framebuffer object; needs no display;
//   windowed App            -> an SDL2 window with an OpenGL 3.3 core context
//                              (resizable, F11 toggles fullscreen, vsync).
// If GL cannot be started the service logs why and falls back to the null backend.
//
// Every frame (the App's Render step) it draws every enabled camera in depth order, then the
// overlay the UI submitted, writes a requested screenshot, presents, and clears the overlay.
// Cameras share one scene buffer: a camera that clears only depth draws over the picture of
// the cameras before it, and its own post-processing layer (or none) then applies to its whole
// viewport, including what those cameras drew there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Overlay.h"
#include "engine/render/WindowPlacement.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderBackend;

enum class RenderBackendKind { None, Null, Offscreen, Window };
const char* RenderBackendName(RenderBackendKind kind);

struct RenderSettings {
    /// Render target size in pixels (window client size at start, offscreen target size).
    int width = 1920;
    int height = 1080;
    /// Headless runs: draw offscreen with EGL even without a screenshot (benchmarks, tests).
    bool offscreen = false;
    bool vsync = true;
    bool fullscreen = false;
    /// Window: open at the largest 16:9 size that fits the display (WindowPlacement.h);
    /// width and height are then ignored. Otherwise width x height, shrunk to fit the display.
    bool fitToDisplay = false;
    /// Window: where its client area opened last time (kept when it still lies on a display).
    bool hasWindowPosition = false;
    int windowX = 0, windowY = 0;
    std::string title = "Crashline";
    /// Window: the icon the desktop shows for it, a PNG under the content folder; empty = none.
    std::string iconFile = "Icons/crashline-128.png";
    /// Shadow map size in texels (square).
    int shadowMapSize = 2048;
    /// Metres from the camera that directional shadows cover.
    float shadowDistance = 60.0f;
    /// Benchmarks: wait for the GPU after each pass and report the passes' CPU times in the stats
    /// (slows the frame down; never on in play).
    bool timePasses = false;
};

/// Scene-wide lighting: ambient light, fog and the colours of the procedural sky.
struct RenderEnvironment {
    Color ambientLight{0.38f, 0.40f, 0.45f, 1};
    bool fog = false;
    Color fogColor{0.6f, 0.7f, 0.8f, 1};
    /// Exponential-squared fog density (per metre).
    float fogDensity = 0.01f;
    Color skyTop{0.25f, 0.45f, 0.80f, 1};
    Color skyHorizon{0.72f, 0.82f, 0.92f, 1};
    Color skyGround{0.35f, 0.33f, 0.30f, 1};
};

/// What the last frame cost the backend (the null backend reports zeros).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int shadowCasters = 0;
    int particles = 0;
    int overlayCommands = 0;
    /// Triangles submitted by the cameras and by the shadow pass.
    int64_t triangles = 0, shadowTriangles = 0;
    int64_t framesDrawn = 0;
    /// CPU milliseconds per pass summed over all threads (the driver's too), only with
    /// RenderSettings::timePasses (else 0).
    double shadowMs = 0, sceneMs = 0, postMs = 0, overlayMs = 0;
};

class RenderService final : public Service {
  public:
    explicit RenderService(App& app);
    ~RenderService() override;

    /// Before the first frame: size, offscreen, vsync ... Later calls apply what they can
    /// (size resizes the offscreen target or the window).
    void Configure(const RenderSettings& settings);
    const RenderSettings& Settings() const { return settings_; }
    RenderEnvironment& Environment() { return environment_; }

    /// The UI's 2D batch for this frame; cleared after the frame is drawn.
    OverlayBatch& Overlay() { return overlay_; }
    /// Whether this frame's overlay will be drawn: false on the null backend (a headless run
    /// without a screenshot), so the UI builds no meshes nothing would draw. KeepOverlay(true)
    /// fills it anyway, for tests that read what the UI submitted.
    bool OverlayDrawn() const;
    void KeepOverlay(bool keep) { keepOverlay_ = keep; }
    /// Makes the null backend do every frame's CPU work of a drawn frame (the UI's overlay and
    /// the scene walk that gathers, culls and sorts what the cameras see) and then draw nothing:
    /// the baseline the render benchmarks compare drawing with.
    void WalkOnNull(bool walk) {
        walkOnNull_ = walk;
        keepOverlay_ = keepOverlay_ || walk;
    }
    /// The current render target size in pixels (window drawable, offscreen target, or the
    /// configured size for the null backend; 1920 x 1080 by default).
    Vector2 ScreenSize() const;

    /// Writes the next drawn frame to `path` as PNG. In a headless App this switches the
    /// null backend to offscreen rendering. Failures are logged.
    void RequestScreenshot(std::string path);
    bool ScreenshotPending() const { return !screenshotPath_.empty(); }
    /// The last drawn frame as RGBA8, top row first, ScreenSize() pixels; empty for the null
    /// backend or before anything was drawn.
    std::vector<uint8_t> ReadPixels();

    /// Receives every SDL_Event (as const SDL_Event*) the window pumps, before the service
    /// handles quit, resize and F11 itself. The input module installs this.
    void SetEventHandler(std::function<void(const void* sdlEvent)> handler);
    /// Pumps the window's events now (at most once per frame; the Input step calls it too), so
    /// an input service whose Input step runs first can still see this frame's events.
    void PumpEvents();

    /// The window's place and size while windowed (the last ones before it went full
    /// screen) and whether it is full screen now; false without a window.
    bool WindowGeometry(WindowRect& windowed, bool& fullscreen) const;
    /// Full screen on or off now (the window; the setting only without one).
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    /// Vsync on or off now.
    void SetVsync(bool on);
    /// Resizes the window (when windowed) and keeps the size as the setting.
    void SetWindowSize(int width, int height);
    /// The sizes the window may take on its display, largest first; empty without a window.
    std::vector<WindowSize> DisplaySizes() const;

    /// The backend in use; None until the first frame is drawn.
    RenderBackendKind Backend() const { return kind_; }
    /// Starts the backend now instead of at the first frame; returns the kind chosen.
    RenderBackendKind EnsureBackend();
    const RenderStats& Stats() const { return stats_; }
    /// Waits until the GPU has finished the frames drawn so far (benchmarks time whole frames).
    void Finish();

    // Registries kept by the components themselves (enable/disable).
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(MeshRenderer* r);
    void Unregister(MeshRenderer* r);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<ParticleSystem*>& Particles() const { return particles_; }

    /// Enabled cameras in drawing order (ascending depth, then registration order).
    std::vector<Camera*> CamerasInOrder() const;

    void Input() override;
    void Render() override;
    void Quit() override;

  private:
    void CreateBackend(RenderBackendKind kind);
    RenderBackendKind WantedBackend() const;
    void WriteScreenshot();

    App& app_;
    RenderSettings settings_;
    RenderEnvironment environment_;
    OverlayBatch overlay_;
    bool keepOverlay_ = false;
    bool walkOnNull_ = false;
    size_t walked_ = 0;
    RenderStats stats_;
    RenderBackendKind kind_ = RenderBackendKind::None;
    std::unique_ptr<RenderBackend> backend_;
    std::string screenshotPath_;
    bool triedOffscreen_ = false;
    int64_t pumpedFrame_ = -1;
    std::function<void(const void*)> eventHandler_;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
};

}  // namespace engine
