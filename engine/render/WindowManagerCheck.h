#pragma once
// Internal to engine/render: whether a window manager runs on the window's display. Kept apart
// because the X11 headers' macros (None, Status ...) clash with engine names.
struct SDL_Window;

namespace engine {

/// True under a window manager (and on video drivers other than X11); false on a bare X server.
bool WindowManagerRunning(SDL_Window* window);

}  // namespace engine
