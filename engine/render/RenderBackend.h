#pragma once
// Internal: what the render service asks of a backend. Not for use outside engine/render.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"

namespace engine {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual RenderBackendKind Kind() const = 0;
    /// False with `error` set when the backend cannot run here.
    virtual bool Start(const RenderSettings& settings, std::string& error) = 0;
    /// Window backends pump their events; `quit` is set by a close request.
    virtual void PumpEvents(const std::function<void(const void*)>& handler, bool& quit) {}
    virtual Vector2 Size() const = 0;
    virtual void Resize(int width, int height) {}
    virtual void Draw(const FrameData& frame, RenderStats& stats) = 0;
    virtual void Present() {}
    /// Window backends: the windowed place and size, and whether full screen is on.
    virtual bool WindowGeometry(WindowRect& windowed, bool& fullscreen) const { return false; }
    /// Window backends: full screen on or off (a borderless window over the display where no
    /// window manager would honour the request).
    virtual void SetFullscreen(bool on) {}
    /// Window backends: the display's sizes, largest first.
    virtual std::vector<WindowSize> DisplaySizes() const { return {}; }
    virtual void SetVsync(bool on) {}
    /// Blocks until the GPU has finished everything submitted (benchmarks).
    virtual void Finish() {}
    /// The last drawn frame, RGBA8 top row first; empty when nothing was drawn.
    virtual std::vector<uint8_t> ReadPixels() { return {}; }
};

/// The headless backend: draws nothing and touches no GL.
std::unique_ptr<RenderBackend> MakeNullBackend(const RenderSettings& settings);
/// GL 3.3+ through Mesa's EGL surfaceless platform into a framebuffer object.
std::unique_ptr<RenderBackend> MakeOffscreenBackend();
/// An SDL2 window with a GL 3.3 core context.
std::unique_ptr<RenderBackend> MakeWindowBackend();

/// GL backends created in this process (tests check the null backend never makes one).
int GlBackendsCreated();
/// Called by each GL backend once its context exists.
void CountGlBackend();

}  // namespace engine
