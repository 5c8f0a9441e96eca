// Offscreen GL through Mesa's EGL surfaceless platform: a context with no window and no
// display server, drawing into the renderer's framebuffer objects.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlRenderer.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
// Used only when the EGL headers lack this name, so the file still builds against them.
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace engine {

namespace {

// Process-wide count shared by GL backends: CountGlBackend raises it and GlBackendsCreated reads
// it. It never goes down, so it counts contexts made, not contexts alive.
std::atomic<int> glBackends{0};

// The display is initialised once per process and never terminated: terminating it would
// destroy the contexts of any other App that is still alive.
EGLDisplay SurfacelessDisplay(std::string& error) {
    // The outcome of the first attempt is kept either way. After a failure, later calls don't try
    // again but still hand back the stored reason through error.
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            failure = "eglGetPlatformDisplayEXT is missing";
        } else {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            // display is set only after eglInitialize succeeds, so EGL_NO_DISPLAY stands for each
            // kind of failure below.
            if (d == EGL_NO_DISPLAY)
                failure = "no surfaceless EGL display";
            else if (!eglInitialize(d, &major, &minor))
                failure = fmt::format("eglInitialize failed (0x{:x})", eglGetError());
            else
                display = d;
        }
    }
    if (display == EGL_NO_DISPLAY) error = failure;
    return display;
}

class OffscreenBackend final : public RenderBackend {
  public:
    // The renderer must go while its context is current, because its GL objects can only be
    // deleted there. The context is then released before it is destroyed, since EGL puts off
    // destroying one that is still current. This also cleans up after a Start that failed once the
    // context existed, when renderer_ is null.
    ~OffscreenBackend() override {
        if (context_ != EGL_NO_CONTEXT) {
            MakeCurrent();
            renderer_.reset();
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
    }
    RenderBackendKind Kind() const override { return RenderBackendKind::Offscreen; }

    // On failure nothing is undone here except the renderer; a context already created stays in
    // context_ for the destructor.
    bool Start(const RenderSettings& settings, std::string& error) override {
        width_ = settings.width;
        height_ = settings.height;
        display_ = SurfacelessDisplay(error);
        if (display_ == EGL_NO_DISPLAY) return false;
        // EGL creates contexts for the API bound at that moment, and its default is OpenGL ES, so
        // this has to come before eglCreateContext.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            error = "EGL cannot bind desktop OpenGL";
            return false;
        }
        // Name and value pairs closed by EGL_NONE, asking for a 3.3 core profile.
        const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                  3,
                                  EGL_CONTEXT_MINOR_VERSION,
                                  3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                  EGL_NONE};
        // No config is given because the context is never bound to an EGL surface; MakeCurrent
        // passes EGL_NO_SURFACE for both draw and read.
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
        if (context_ == EGL_NO_CONTEXT) {
            error = fmt::format("eglCreateContext failed (0x{:x})", eglGetError());
            return false;
        }
        if (!MakeCurrent()) {
            error = fmt::format("eglMakeCurrent failed (0x{:x})", eglGetError());
            return false;
        }
        // Counted as soon as the context is usable, so a backend whose renderer then fails to
        // initialise is counted too.
        CountGlBackend();
        renderer_ = std::make_unique<gl::GlRenderer>();
        if (!renderer_->Init(settings, error)) {
            renderer_.reset();
            return false;
        }
        return true;
    }

    Vector2 Size() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Only records the size, at least 1x1. The render service reads it through Size when it builds
    // the next frame.
    void Resize(int w, int h) override {
        width_ = std::max(w, 1);
        height_ = std::max(h, 1);
    }

    void Draw(const FrameData& frame, RenderStats& stats) override {
        if (!renderer_ || !MakeCurrent()) return;
        renderer_->Draw(frame, stats);
        drawn_ = true;
    }

    void Finish() override {
        if (renderer_ && MakeCurrent()) renderer_->Finish();
    }

    // Before the first Draw this returns an empty vector, which the render service's size check
    // turns into a failed screenshot.
    std::vector<uint8_t> ReadPixels() override {
        if (!renderer_ || !drawn_ || !MakeCurrent()) return {};
        return renderer_->ReadPixels();
    }

  private:
    // Another App (a test's second App, a tool) may have made its own context current since.
    bool MakeCurrent() {
        if (eglGetCurrentContext() == context_) return true;
        return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::unique_ptr<gl::GlRenderer> renderer_;
    int width_ = 1, height_ = 1;
    bool drawn_ = false;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeOffscreenBackend() {
    return std::make_unique<OffscreenBackend>();
}

int GlBackendsCreated() {
    return glBackends.load();
}

void CountGlBackend() {
    ++glBackends;
}

}  // namespace engine
