#pragma once

#include <memory>
#include <string>

#include "core/GLView.h"

struct SDL_Window;

namespace eng {

class GLRenderBackend;

// A GL view on SDL2: a window of the frame size (times the zoom) with a GLES 2.0 context and
// vsync on. The frame follows the window's size: a window resized by the user or the window
// system goes to Application::resize (frame = window pixels / zoom). With SDL's offscreen video
// driver (SDL_VIDEODRIVER=offscreen) the same code runs headless on an EGL pbuffer.
// The view owns the `gl` render backend of its context. One view at a time: the
// GL objects of the engine (textures, programs, glyph atlases) belong to it.
class SDLGLView : public GLView {
public:
    // nullptr, with one log line, when SDL or the context cannot be set up.
    static SDLGLView* create(const std::string& title, const Size& frameSize, float zoom = 1.0f);
    ~SDLGLView() override;

    bool isOpenGLReady() const override { return context_ != nullptr; }
    void swapBuffers() override;
    // Mouse button 1 becomes touch 0 (frame pixels, top-left origin); Escape,
    // Backspace and the Android back key become KeyCode::Back; closing the
    // window ends the director.
    void pollEvents() override;
    void end() override;
    // Asks for a frame of `width` x `height` (the window is that times the zoom). Headless, the
    // surface is remade at once; with a window system, the size it grants arrives as an event.
    void resizeWindow(int width, int height);
    // Makes this view's context current again (after other GL code used its own).
    void makeCurrent();

    GLRenderBackend* getRenderBackend() const { return backend_.get(); }
    // True under SDL's offscreen driver (no display).
    bool isHeadless() const { return headless_; }
    // Headless, the swaps after which the view waits for the GPU to finish.
    static constexpr int kHeadlessFramesInFlight = 2;
    SDL_Window* getWindow() const { return window_; }

private:
    SDLGLView();
    bool initWindow(const std::string& title, const Size& frameSize, float zoom);
    bool openWindow(const std::string& title, int width, int height);
    SDL_Window* createWindow(const std::string& title, int width, int height) const;
    // Sets the frame from the window's drawable size when that changed.
    void followWindowSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GLRenderBackend> backend_;
    bool headless_ = false;
    int swapsSinceFinish_ = 0;
    bool mouseDown_ = false;
    bool sdlStarted_ = false;
};

}  // namespace eng
