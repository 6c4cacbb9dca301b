#pragma once

struct SDL_Window;

// What the X server does to the game's window behind its back. A window destroyed by someone else
// (a desktop's "force close", `xdotool windowclose`) makes every later request about it fail with
// BadWindow or BadDrawable, and Xlib's default answer is to end the process with status 1. Here
// such an error marks the window as gone, so the frame loop ends and the game shuts down as usual.
// A connection to the X server that goes away cannot be carried on: the settings are written and
// the process ends with status 0. Nothing happens on other video drivers or without X11 support.
namespace X11Watch {

// Starts watching the display `window` is on; call once the window exists.
void start(SDL_Window* window);
// True once the X server said the window is no longer there.
bool windowGone();
// Waits for the X server's answers to what the shutdown asked of it, while errors about the
// window are still taken as above; call after the window was destroyed, before SDL video quits.
void finish();

}  // namespace X11Watch
