#include "X11Watch.h"

#ifdef POMERLE_HAVE_X11
// clang-format off
// Before Xlib's headers, whose macros (Bool, Status …) would clash with the engine's names.
#include "core/Settings.h"
// clang-format on

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace X11Watch {

#ifdef POMERLE_HAVE_X11
namespace {

bool gone = false;
Display* watched = nullptr;
Window ours = 0;
int inputExtension = -1;  // the XInput extension's request code
void (*goneCallback)() = nullptr;
XErrorHandler previous = nullptr;

// Xlib calls nothing after its handlers: what the child did is written, and the process ends.
[[noreturn]] void endNow(const char* why) {
    std::fprintf(stderr, "pomerle: %s; the game ends, its settings saved\n", why);
    eng::Settings::destroyInstance();
    std::fflush(nullptr);
    _exit(0);
}

// What SDL asks about its window while it pumps events; a failure leaves nothing half done.
// Anything else about the window is the GL driver presenting a frame (images, geometry).
bool isSdlRequest(int code) {
    switch (code) {
        case X_ChangeWindowAttributes:
        case X_GetWindowAttributes:
        case X_MapWindow:
        case X_UnmapWindow:
        case X_ConfigureWindow:
        case X_ChangeProperty:
        case X_DeleteProperty:
        case X_GetProperty:
        case X_SetInputFocus:
        case X_QueryPointer:
        case X_TranslateCoords:
        case X_WarpPointer:
        case X_SendEvent:
            return true;
        default:
            return code == inputExtension;
    }
}

int onError(Display* display, XErrorEvent* error) {
    // Once the window is gone, the shutdown's requests that name it fail: nothing to do.
    if (gone)
        return 0;
    const bool aboutOurs =
        error->resourceid == ours && (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (!aboutOurs)
        return previous ? previous(display, error) : 0;
    if (!isSdlRequest(error->request_code))
        endNow("the window was destroyed while a frame was shown on it");
    gone = true;
    if (goneCallback)
        goneCallback();
    return 0;
}

int onConnectionLost(Display*) {
    endNow("the connection to the display was lost");
}

}  // namespace

void start(SDL_Window* window, void (*onGone)()) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    watched = info.info.x11.display;
    ours = info.info.x11.window;
    int firstEvent = 0;
    int firstError = 0;
    if (!XQueryExtension(watched, "XInputExtension", &inputExtension, &firstEvent, &firstError))
        inputExtension = -1;
    goneCallback = onGone;
    previous = XSetErrorHandler(onError);
    XSetIOErrorHandler(onConnectionLost);
}

void keep() {
    if (watched == nullptr)
        return;
    const XErrorHandler current = XSetErrorHandler(onError);
    if (current != onError)
        previous = current;
    XSetIOErrorHandler(onConnectionLost);
}

bool windowGone() {
    return gone;
}

void finish() {
    if (watched != nullptr)
        XSync(watched, False);
    watched = nullptr;
}

#else

void start(SDL_Window*, void (*)()) {}
void keep() {}
bool windowGone() {
    return false;
}
void finish() {}

#endif

}  // namespace X11Watch
