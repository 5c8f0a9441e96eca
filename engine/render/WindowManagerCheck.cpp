/*
 * Asks the X server whether a window manager has announced itself, and answers true where the
 * question cannot be put: other drivers, a null window or a failed SDL query.
 */
#include "engine/render/WindowManagerCheck.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

// A window manager announces itself on the root window (_NET_SUPPORTING_WM_CHECK).
bool WindowManagerRunning(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // True means look up without creating; None shows that no client has named this atom.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // An absent property still returns Success, with zero items, so the count decides.
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &items, &after, &data) == Success &&
                 items == 1;
    if (data) XFree(data);
    return found;
#else
    return true;
#endif
}

}  // namespace engine
