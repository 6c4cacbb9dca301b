#pragma once

struct SDL_Window;

// What the X server does to the game's window behind its back. A window destroyed by someone else
// (a desktop's "force close", `xdotool windowclose`) makes every later request about it fail, and
// Xlib's default answer to that is to end the process with status 1. Here, when the failed request
// was SDL's own (input selection, window attributes: it pumps events), `onGone` runs at once, from
// Xlib's error handler (it may not call Xlib), and the game shuts down as usual, later failures
// being ignored. When it was the GL driver presenting a frame, the driver cannot go on: the
// settings are written and the process ends with status 0. So does a connection to the X server
// that goes away. Nothing happens on other video drivers or without X11 support.
namespace X11Watch {

// Starts watching the display `window` is on; call once the window exists.
void start(SDL_Window* window, void (*onGone)());
// Puts the handlers back in front where another library of the process set its own (the Java
// host's window toolkit does, and its handler ignores every error): errors that are not about the
// game's window still go to that one. Call once a frame.
void keep();
// True once the window is no longer there.
bool windowGone();
// Waits for the X server's answers to what the shutdown asked of it, while errors about the
// window are still ignored; call after the window was destroyed, before SDL video quits.
void finish();

}  // namespace X11Watch
