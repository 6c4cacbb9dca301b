#include "X11Watch.h"

#ifdef POMERLE_HAVE_X11
// Before Xlib's headers, whose macros (Bool, Status …) would clash with the engine's names.
#include "core/Settings.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace X11Watch {

#ifdef POMERLE_HAVE_X11
namespace {

bool gone = false;
Display* watched = nullptr;
XErrorHandler previous = nullptr;

int onError(Display* display, XErrorEvent* error) {
    if (gone || error->error_code == BadWindow || error->error_code == BadDrawable) {
        // Once the window is gone, the requests of the shutdown that name it fail too.
        gone = true;
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

int onConnectionLost(Display*) {
    // Xlib ends the process when this returns, and no X call may be made any more: what the
    // child did is written now, the rest of the shutdown is the window system's.
    std::fprintf(stderr, "pomerle: the connection to the display was lost; the game ends, its settings saved\n");
    eng::Settings::destroyInstance();
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace

void start(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watched = info.info.x11.display;
    previous = XSetErrorHandler(onError);
    XSetIOErrorHandler(onConnectionLost);
}

bool windowGone() { return gone; }

void finish() {
    if (watched != nullptr) XSync(watched, False);
    watched = nullptr;
}

#else

void start(SDL_Window*) {}
bool windowGone() { return false; }
void finish() {}

#endif

}  // namespace X11Watch
