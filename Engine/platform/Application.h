#pragma once

#include <string>

#include "core/Rect.h"

namespace eng {

class GLView;

// Bits of the GL context the view asks for.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// The base of the game's application delegate. The host makes one instance,
// calls launch() once, then step(dt) every frame until it returns false, and
// enterBackground()/enterForeground() when the app is hidden or shown.
class Application {
public:
    enum class Backend {
        GL,    // an SDL2 window (or SDL's offscreen driver) with GLES 2.0
        None,  // no context: scene graph, texture sizes and logic only
    };

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live instance, or nullptr.
    static Application* getInstance();

    // Called before any view is created: set the context attributes here.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The frame (window or canvas) now measures `width` x `height` pixels; the view's frame size
    // is already set. The delegate applies its design-resolution rule again and lays out anew.
    virtual void applicationScreenSizeChanged(int /*width*/, int /*height*/) {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    // Chosen by the host before launch(); GL by default.
    void setBackend(Backend backend) { backend_ = backend; }
    Backend getBackend() const { return backend_; }

    // A view for the chosen backend, of the rect's size and zoom, installed in the
    // director together with its render backend. nullptr, with one log line, when
    // the window or context cannot be made.
    GLView* createView(const std::string& title, const Rect& rect, float zoom = 1.0f);

    // initGLContextAttrs(), then applicationDidFinishLaunching(); its result.
    bool launch();
    // One frame: pending input, then the director's main loop. False once the
    // director was asked to end.
    bool step(float dt);
    void enterBackground();
    void enterForeground();
    // The host's one entry when its surface changes size (a window resized, a page's canvas resized
    // or rotated): sets the director's view frame, then calls applicationScreenSizeChanged. The size
    // it has already changes nothing.
    void resize(int width, int height);

private:
    Backend backend_ = Backend::GL;
};

}  // namespace eng
