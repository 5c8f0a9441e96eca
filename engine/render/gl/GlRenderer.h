#pragma once
// Internal: the OpenGL 3.3 core drawing code shared by the offscreen and window backends.
// The caller owns the context and makes it current before every call (and before the
// destructor runs). Frames are drawn into an internal RGBA8 target, or for a window that
// asked for it, their last pass straight into the default framebuffer.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"

namespace engine::gl {

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the programs and makes the fixed resources. False with `error` on failure.
    bool Init(const RenderSettings& settings, std::string& error);
    /// Frames from now on end in the default framebuffer (a window's back buffer, which must
    /// be frame.width x frame.height) instead of the internal target. Call after Init.
    void DrawIntoDefaultFramebuffer();
    /// Draws the frame into the internal target of frame.width x frame.height.
    void Draw(const FrameData& frame, RenderStats& stats);
    /// The last frame, RGBA8 top row first (from the back buffer while it is not swapped).
    std::vector<uint8_t> ReadPixels();
    /// Copies the internal target to the default framebuffer, unless the frame is there.
    void BlitToDefault(int width, int height);
    void Finish();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
