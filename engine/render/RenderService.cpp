/*
 * Chooses a rendering backend, feeds it the registered scene each frame and falls back to one that
 * draws nothing when the chosen one cannot start. Render goes through EnsureBackend, gathers the
 * scene with BuildFrame, passes it to the backend's Draw, then writes a pending screenshot,
 * presents and clears the overlay. The registries hold raw pointers the service does not own, so a
 * component must unregister before it is destroyed. Configure, SetFullscreen and SetVsync store
 * their values even with no backend, and the one started later receives them.
 */
#include "engine/render/RenderService.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"

namespace engine {

const char* RenderBackendName(RenderBackendKind kind) {
    switch (kind) {
        case RenderBackendKind::None:
            return "none";
        case RenderBackendKind::Null:
            return "null";
        case RenderBackendKind::Offscreen:
            return "offscreen";
        case RenderBackendKind::Window:
            return "window";
    }
    // Reached only by a value outside the enumerators.
    return "none";
}

namespace {
template <class T>
void AddUnique(std::vector<T*>& v, T* p) {
    // Null and already registered pointers are ignored, so registering twice cannot draw an object
    // twice. Appending keeps registration order, which CamerasInOrder relies on for ties.
    if (p && std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <class T>
void Remove(std::vector<T*>& v, T* p) {
    // Does nothing when the pointer is not in the list, and keeps the order of the rest.
    std::erase(v, p);
}
std::string_view EnvRender() {
    const char* e = std::getenv("CRASHLINE_RENDER");
    // An unset variable becomes an empty view, because building a string_view from a null pointer
    // is undefined.
    return e ? std::string_view(e) : std::string_view();
}
}  // namespace

RenderService::RenderService(App& app) : app_(app) {}

// Defined here, where RenderBackend is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
RenderService::~RenderService() = default;

void RenderService::Configure(const RenderSettings& settings) {
    // Must be worked out before settings_ is overwritten on the next line.
    bool resized = settings.width != settings_.width || settings.height != settings_.height;
    settings_ = settings;
    settings_.width = std::max(settings_.width, 1);
    settings_.height = std::max(settings_.height, 1);
    // Only a size change reaches a running backend from here; other changed settings, such as
    // vsync, are just stored.
    if (backend_ && resized) backend_->Resize(settings_.width, settings_.height);
}

Vector2 RenderService::ScreenSize() const {
    if (backend_) return backend_->Size();
    return {static_cast<float>(settings_.width), static_cast<float>(settings_.height)};
}

void RenderService::RequestScreenshot(std::string path) {
    screenshotPath_ = std::move(path);
}

std::vector<uint8_t> RenderService::ReadPixels() {
    return backend_ ? backend_->ReadPixels() : std::vector<uint8_t>{};
}

void RenderService::SetEventHandler(std::function<void(const void*)> handler) {
    eventHandler_ = std::move(handler);
}

// The order of the tests is the priority: "null" in the environment beats even a windowed App,
// while "offscreen" counts only for a headless one. A pending screenshot also selects offscreen,
// which is what lets EnsureBackend upgrade a null backend later.
RenderBackendKind RenderService::WantedBackend() const {
    std::string_view env = EnvRender();
    if (env == "null") return RenderBackendKind::Null;
    if (!app_.Config().headless) return RenderBackendKind::Window;
    if (settings_.offscreen || env == "offscreen" || !screenshotPath_.empty())
        return RenderBackendKind::Offscreen;
    return RenderBackendKind::Null;
}

void RenderService::CreateBackend(RenderBackendKind kind) {
    // The old backend is destroyed before its replacement is made, so the two never exist
    // together.
    backend_.reset();
    std::unique_ptr<RenderBackend> b;
    if (kind == RenderBackendKind::Window)
        b = MakeWindowBackend();
    else if (kind == RenderBackendKind::Offscreen)
        b = MakeOffscreenBackend();
    // b stays empty when the null kind was asked for, which leads straight to the fallback below
    // without a warning.
    if (b) {
        std::string error;
        if (b->Start(settings_, error)) {
            Log::Info("render", "{} renderer started at {}x{}", RenderBackendName(kind),
                      static_cast<int>(b->Size().x), static_cast<int>(b->Size().y));
            backend_ = std::move(b);
            kind_ = kind;
            return;
        }
        Log::Warning("render", "{} renderer unavailable ({}); drawing nothing", RenderBackendName(kind),
                     error);
    }
    // Both a requested null backend and a failed start end here, so backend_ is set whenever this
    // method returns.
    backend_ = MakeNullBackend(settings_);
    std::string ignored;
    backend_->Start(settings_, ignored);
    kind_ = RenderBackendKind::Null;
}

RenderBackendKind RenderService::EnsureBackend() {
    RenderBackendKind want = WantedBackend();
    // A screenshot asked of a headless run upgrades the null backend once; if GL is missing
    // it stays null and the screenshot is reported as failed.
    bool upgrade =
        kind_ == RenderBackendKind::Null && want == RenderBackendKind::Offscreen && !triedOffscreen_;
    if (kind_ == RenderBackendKind::None || upgrade) {
        // Set before the attempt, so a failed start is not repeated on every frame while a
        // screenshot is pending.
        if (want == RenderBackendKind::Offscreen) triedOffscreen_ = true;
        CreateBackend(want);
    }
    return kind_;
}

void RenderService::Register(Camera* c) {
    AddUnique(cameras_, c);
}
void RenderService::Unregister(Camera* c) {
    Remove(cameras_, c);
}
void RenderService::Register(MeshRenderer* r) {
    AddUnique(renderers_, r);
}
void RenderService::Unregister(MeshRenderer* r) {
    Remove(renderers_, r);
}
void RenderService::Register(Light* l) {
    AddUnique(lights_, l);
}
void RenderService::Unregister(Light* l) {
    Remove(lights_, l);
}
void RenderService::Register(ParticleSystem* p) {
    AddUnique(particles_, p);
}
void RenderService::Unregister(ParticleSystem* p) {
    Remove(particles_, p);
}

std::vector<Camera*> RenderService::CamerasInOrder() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps registration order for equal depths: cameras A, B and C with depths 0,
    // -1 and 0 come out as B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void RenderService::Input() {
    PumpEvents();
}

void RenderService::PumpEvents() {
    // The frame is marked as pumped only once a backend exists, so a call made too early does not
    // use up that frame's turn.
    if (!backend_ || pumpedFrame_ == Time::FrameCount()) return;
    pumpedFrame_ = Time::FrameCount();
    bool quit = false;
    backend_->PumpEvents(eventHandler_, quit);
    if (quit) Application::Quit();
}

bool RenderService::OverlayDrawn() const {
    if (keepOverlay_ || !screenshotPath_.empty()) return true;
    // Before the first frame no backend exists, so the answer is a forecast from WantedBackend; if
    // that backend then fails to start, the overlay is filled but not drawn.
    RenderBackendKind kind = kind_ == RenderBackendKind::None ? WantedBackend() : kind_;
    return kind != RenderBackendKind::Null;
}

void RenderService::Render() {
    EnsureBackend();
    if (kind_ == RenderBackendKind::Null) {
        stats_ = {};
        if (walkOnNull_) {
            Vector2 size = ScreenSize();
            FrameData frame =
                BuildFrame(CamerasInOrder(), renderers_, lights_, particles_, environment_, settings_,
                           overlay_, static_cast<int>(size.x), static_cast<int>(size.y));
            walked_ += frame.views.size();  // kept, so the walk cannot be optimised away
        }
        // EnsureBackend has already tried to upgrade by now, so the request cannot be met.
        // Clearing the path stops the error from repeating each frame.
        if (!screenshotPath_.empty()) {
            Log::Error("render", "screenshot \"{}\" not written: no GL renderer is available",
                       screenshotPath_);
            screenshotPath_.clear();
        }
        // Cleared here too, or submitted overlay commands would pile up over frames that draw
        // nothing.
        overlay_.Clear();
        return;
    }
    Vector2 size = backend_->Size();
    FrameData frame = BuildFrame(CamerasInOrder(), renderers_, lights_, particles_, environment_, settings_,
                                 overlay_, static_cast<int>(size.x), static_cast<int>(size.y));
    // The frame count has to survive the reset of the per-frame figures, so it is carried across
    // by hand.
    int64_t drawn = stats_.framesDrawn;
    stats_ = {};
    stats_.framesDrawn = drawn + 1;
    backend_->Draw(frame, stats_);
    // Read back after Draw and before Present, while the finished picture is still the backend's
    // current frame.
    if (!screenshotPath_.empty()) WriteScreenshot();
    backend_->Present();
    overlay_.Clear();
}

void RenderService::WriteScreenshot() {
    // Taking the path out first makes the request one-shot, whether or not the write succeeds.
    std::string path = std::move(screenshotPath_);
    screenshotPath_.clear();
    std::vector<uint8_t> px = backend_->ReadPixels();
    Vector2 size = backend_->Size();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // RGBA8 takes four bytes a pixel, so 1920 x 1080 must give 8,294,400 bytes. An empty or
    // mismatched buffer is refused, since the PNG writer would read past its end.
    if (px.size() != static_cast<size_t>(w) * h * 4) {
        Log::Error("render", "screenshot \"{}\" not written: nothing was drawn", path);
        return;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The error code keeps this from throwing; if the folder could not be made, the PNG write
    // below fails and is logged.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("render", "screenshot \"{}\" could not be written", path);
        return;
    }
    Log::Info("render", "screenshot written to {}", path);
}

bool RenderService::WindowGeometry(WindowRect& windowed, bool& fullscreen) const {
    return backend_ && backend_->WindowGeometry(windowed, fullscreen);
}

void RenderService::SetFullscreen(bool on) {
    settings_.fullscreen = on;
    if (backend_) backend_->SetFullscreen(on);
}

bool RenderService::Fullscreen() const {
    WindowRect r;
    bool fullscreen = settings_.fullscreen;
    // The backend's answer wins because it reports the window's actual state; without a window the
    // stored setting is returned.
    if (backend_ && backend_->WindowGeometry(r, fullscreen)) return fullscreen;
    return settings_.fullscreen;
}

void RenderService::SetVsync(bool on) {
    settings_.vsync = on;
    if (backend_) backend_->SetVsync(on);
}

void RenderService::SetWindowSize(int width, int height) {
    // Headless the size is the render target's, which the player's setting must not change.
    if (width <= 0 || height <= 0 || kind_ != RenderBackendKind::Window) return;
    settings_.width = width;
    settings_.height = height;
    // With fitToDisplay left on, a window opened later would ignore the width and height just
    // stored.
    settings_.fitToDisplay = false;
    if (backend_) backend_->Resize(width, height);
}

std::vector<WindowSize> RenderService::DisplaySizes() const {
    return backend_ ? backend_->DisplaySizes() : std::vector<WindowSize>{};
}

void RenderService::Finish() {
    if (backend_) backend_->Finish();
}

void RenderService::Quit() {
    backend_.reset();
    // Back to None, so a later EnsureBackend would start a backend afresh.
    kind_ = RenderBackendKind::None;
}

}  // namespace engine
