// The desktop window: SDL2 with an OpenGL 3.3 core context. It opens fitted to the display
// it opens on (WindowPlacement.h), resizes freely, F11 and Alt+Enter toggle full screen
// (desktop resolution), and a close request quits the App.
//
// Its place is remembered as the place of its frame (title bar and borders included): a window
// manager places a new window's frame where it was asked to, so a window reopened at its old
// client position would creep down by a title bar every start. Without a window manager (a bare
// X server) nothing honours a full-screen request, so full screen is a borderless window moved
// and sized to cover the display.
#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/WindowManagerCheck.h"
#include "engine/render/WindowPlacement.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

namespace {

// The window's icon from a content PNG. A missing or broken file leaves the desktop's default icon.
void SetWindowIcon(SDL_Window* window, const std::string& iconFile) {
    if (iconFile.empty()) return;
    std::string path = Application::ContentPath() + "/" + iconFile;
    stbi_set_flip_vertically_on_load_thread(0);  // rows top-down, as SDL surfaces keep them
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        Log::Warning("render", "no window icon: cannot read {}", path);
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window, icon);  // SDL copies the pixels
        SDL_FreeSurface(icon);
    } else {
        Log::Warning("render", "no window icon: {}", SDL_GetError());
    }
    stbi_image_free(pixels);
}

class WindowBackend final : public RenderBackend {
  public:
    // Tears down in reverse order of creation. The context is made current first because the
    // renderer's GL objects can only be released while it exists. Each step checks its own member,
    // so this also cleans up after a Start that failed halfway.
    ~WindowBackend() override {
        if (context_) {
            SDL_GL_MakeCurrent(window_, context_);
            renderer_.reset();
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            // SDL keeps its session-bus connection until SDL_Quit; the last user releases it.
            if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        }
    }
    RenderBackendKind Kind() const override { return RenderBackendKind::Window; }

    bool Start(const RenderSettings& settings, std::string& error) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        initialised_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // No high-DPI drawable: mouse positions arrive in window points, and the UI and the
        // input module expect those to be the same as ScreenSize() pixels.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
        WindowRect usable = UsableArea(settings);
        WindowRect wanted{settings.windowX, settings.windowY, settings.width, settings.height};
        WindowRect r = settings.fitToDisplay ? DefaultWindowRect(usable)
                                             : PlaceWindow(usable, wanted, settings.hasWindowPosition);
        if (!settings.fitToDisplay && (r.width != wanted.width || r.height != wanted.height))
            Log::Info("render", "a {}x{} window does not fit the display's {}x{}; opening at {}x{}",
                      wanted.width, wanted.height, usable.width, usable.height, r.width, r.height);
        window_ = SDL_CreateWindow(settings.title.c_str(), r.x, r.y, r.width, r.height, flags);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, std::min(640, r.width), std::min(360, r.height));
        SetWindowIcon(window_, settings.iconFile);
        windowed_ = r;
        windowManager_ = WindowManagerRunning(window_);
        if (!windowManager_) Log::Info("render", "no window manager: full screen is a borderless window");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        SetVsync(settings.vsync);
        CountGlBackend();
        renderer_ = std::make_unique<gl::GlRenderer>();
        if (!renderer_->Init(settings, error)) {
            renderer_.reset();
            return false;
        }
        // The frame's size is the drawable's (Size), so its last pass can go straight into
        // the back buffer: a full-window copy less every frame.
        renderer_->DrawIntoDefaultFramebuffer();
        if (settings.fullscreen) SetFullscreen(true);
        return true;
    }

    void SetVsync(bool on) override {
        if (!context_) return;
        // Adaptive vsync first; plain vsync when the driver lacks it.
        if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        if (!on) SDL_GL_SetSwapInterval(0);
    }

    void SetFullscreen(bool on) override {
        if (!window_ || on == fullscreen_) return;
        if (on) TrackWindowed();  // the place to come back to
        fullscreen_ = on;
        if (windowManager_) {
            SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            // A size chosen while full screen is the one to come back at.
            if (!on) SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
            return;
        }
        if (on) {
            SDL_Rect b{0, 0, 0, 0};
            int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
            if (SDL_GetDisplayBounds(display, &b) != 0) return;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, b.x, b.y);
            SDL_SetWindowSize(window_, b.w, b.h);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            KeepOnDisplay();  // a larger size chosen while full screen
        }
    }

    std::vector<WindowSize> DisplaySizes() const override {
        if (!window_) return {};
        int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        std::vector<WindowSize> modes;
        for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back({m.w, m.h});
        }
        SDL_Rect u{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(display, &u) != 0) SDL_GetDisplayBounds(display, &u);
        if (modes.empty()) modes.push_back({u.w, u.h});
        // The frame takes room too: a size must leave space for it on the usable area.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
            top = left = bottom = right = 0;
        return WindowSizesFor(modes, {u.x, u.y, u.w - left - right, u.h - top - bottom});
    }

    void PumpEvents(const std::function<void(const void*)>& handler, bool& quit) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (handler) handler(&e);
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            ReportFocusAndPause(e);
            bool altEnter = e.type == SDL_KEYDOWN &&
                            (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                            (e.key.keysym.mod & KMOD_ALT);
            if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_F11 || altEnter) && !e.key.repeat)
                SetFullscreen(!fullscreen_);
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                TrackWindowed();
        }
    }

    Vector2 Size() const override {
        int w = 1, h = 1;
        if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
        // Never smaller than 1x1, so callers can divide by the result.
        return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    }

    void Resize(int w, int h) override {
        if (!window_) return;
        if (fullscreen_) {
            windowed_.width = w;  // taken when full screen ends
            windowed_.height = h;
            return;
        }
        SDL_SetWindowSize(window_, w, h);
        KeepOnDisplay();
        TrackWindowed();
    }

    bool WindowGeometry(WindowRect& windowed, bool& fullscreen) const override {
        if (!window_) return false;
        windowed = windowed_;
        // The frame's place (see the top of this file); the client's where there is no frame.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (!fullscreen_ && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
            windowed.x -= left;
            windowed.y -= top;
        } else if (fullscreen_) {
            windowed.x -= frameLeft_;
            windowed.y -= frameTop_;
        }
        fullscreen = fullscreen_;
        return true;
    }

    void Draw(const FrameData& frame, RenderStats& stats) override {
        if (!renderer_) return;
        SDL_GL_MakeCurrent(window_, context_);
        renderer_->Draw(frame, stats);
        // Unlocks Present and ReadPixels, which do nothing until a frame exists.
        drawn_ = true;
    }

    void Present() override {
        if (!renderer_ || !drawn_) return;
        // Takes the drawable size afresh, so a resize since the last frame is followed.
        Vector2 s = Size();
        renderer_->BlitToDefault(static_cast<int>(s.x), static_cast<int>(s.y));
        SDL_GL_SwapWindow(window_);
    }

    void Finish() override {
        if (renderer_) renderer_->Finish();
    }

    std::vector<uint8_t> ReadPixels() override {
        if (!renderer_ || !drawn_) return {};
        SDL_GL_MakeCurrent(window_, context_);
        return renderer_->ReadPixels();
    }

  private:
    // Focus and minimise become the behaviours' application messages (the App sends each
    // change once).
    static void ReportFocusAndPause(const SDL_Event& e) {
        App* app = App::TryCurrent();
        if (!app) return;
        if (e.type == SDL_APP_DIDENTERBACKGROUND) app->SendApplicationPause(true);
        if (e.type == SDL_APP_DIDENTERFOREGROUND) app->SendApplicationPause(false);
        // SDL_Event is a union, so the window member may be read only for window events.
        if (e.type != SDL_WINDOWEVENT) return;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                app->SendApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                app->SendApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                app->SendApplicationPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            // A minimised window can come back maximised, so both events end the pause.
            case SDL_WINDOWEVENT_MAXIMIZED:
                app->SendApplicationPause(false);
                break;
            default:
                break;
        }
    }

    // The usable area of the display the window opens on: the one holding its remembered
    // place, else the first. Without a window manager's work area it is the whole display.
    static WindowRect UsableArea(const RenderSettings& settings) {
        int display = 0;
        // Picks the display whose bounds contain the remembered top-left corner. With two
        // 1920-wide displays side by side starting at x = 0, windowX = 2000 selects display 1,
        // provided windowY is inside it too.
        if (settings.hasWindowPosition)
            for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
                SDL_Rect b;
                SDL_Point p{settings.windowX, settings.windowY};
                if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&p, &b)) display = i;
            }
        // The configured size is the starting value, so placement still has an area to work with
        // if both queries fail.
        SDL_Rect u{0, 0, settings.width, settings.height};
        if (SDL_GetDisplayUsableBounds(display, &u) != 0) SDL_GetDisplayBounds(display, &u);
        return {u.x, u.y, u.w, u.h};
    }

    // The place and size to remember are those of the window on the desktop, not full screen.
    // A window grown where it stands can reach past the screen's edge, and a bare X server moves
    // nothing by itself: the frame goes back onto the usable area (centred when it no longer fits
    // where it stood). Its size is left alone: the sizes offered fit the usable area.
    void KeepOnDisplay() {
        int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        SDL_Rect u{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(display, &u) != 0 && SDL_GetDisplayBounds(display, &u) != 0) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
            top = left = bottom = right = 0;
        WindowRect frame;
        SDL_GetWindowPosition(window_, &frame.x, &frame.y);
        SDL_GetWindowSize(window_, &frame.width, &frame.height);
        frame = {frame.x - left, frame.y - top, frame.width + left + right, frame.height + top + bottom};
        WindowRect placed = PlaceWindow({u.x, u.y, u.w, u.h}, frame, true);
        if (placed.x != frame.x || placed.y != frame.y)
            SDL_SetWindowPosition(window_, placed.x + left, placed.y + top);
    }

    void TrackWindowed() {
        if (fullscreen_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
            return;
        WindowRect r;
        SDL_GetWindowPosition(window_, &r.x, &r.y);
        SDL_GetWindowSize(window_, &r.width, &r.height);
        if (r.width > 0 && r.height > 0) windowed_ = r;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
            frameTop_ = top;
            frameLeft_ = left;
        }
    }

    SDL_Window* window_ = nullptr;
    WindowRect windowed_;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<gl::GlRenderer> renderer_;
    bool initialised_ = false;
    bool fullscreen_ = false;
    bool windowManager_ = true;
    int frameTop_ = 0, frameLeft_ = 0;  // the frame's size above and left of the client
    bool drawn_ = false;
};

}  // namespace

// The returned backend has no window yet; the caller has to call Start and check its result.
std::unique_ptr<RenderBackend> MakeWindowBackend() {
    return std::make_unique<WindowBackend>();
}

}  // namespace engine
