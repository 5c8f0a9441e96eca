#pragma once
// Internal: the OpenGL 3.3 core drawing code shared by the offscreen and window backends.
// The caller owns the context and makes it current before every call (and before the
// destructor runs). Everything is drawn into an internal RGBA8 target; windows blit it.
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
    /// Draws the frame into the internal target of frame.width x frame.height.
    void Draw(const FrameData& frame, RenderStats& stats);
    /// The internal target, RGBA8 top row first.
    std::vector<uint8_t> ReadPixels();
    /// Copies the internal target to the default framebuffer (windows).
    void BlitToDefault(int width, int height);
    void Finish();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
