#include "platform/SDLGLView.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Director.h"
#include "core/Log.h"
#include "platform/Application.h"
#include "render/GLRenderBackend.h"
#include "render/GLSupport.h"

namespace eng {
namespace {

KeyCode mapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_RETURN:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        default:
            break;
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    return KeyCode::None;
}

void setContextAttributes(const GLContextAttrs& attrs) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    // Multisampling needs both the buffer flag and the sample count: a count of 4 asks for 1
    // buffer with 4 samples, and 0 turns it off.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

SDLGLView::SDLGLView() = default;

SDLGLView* SDLGLView::create(const std::string& title, const Size& frameSize, float zoom) {
    auto* view = new SDLGLView();
    if (!view->initWindow(title, frameSize, zoom)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool SDLGLView::initWindow(const std::string& title, const Size& frameSize, float zoom) {
    if (frameSize.width <= 0 || frameSize.height <= 0 || zoom <= 0) {
        logError("SDLGLView: invalid frame %g x %g at zoom %g", frameSize.width, frameSize.height, zoom);
        return false;
    }
    const int width = static_cast<int>(std::lround(frameSize.width * zoom));
    const int height = static_cast<int>(std::lround(frameSize.height * zoom));
    bool opened = false;
    {
        detail::DriverAllocationScope driverConnection;
        opened = openWindow(title, width, height);
    }
    if (!opened)
        return false;
    // Vsync is a wish: the offscreen driver has no display to wait for.
    SDL_GL_SetSwapInterval(1);

    setViewName(title);
    setFrameZoomFactor(zoom);
    setFrameSize(frameSize.width, frameSize.height);
    backend_ = std::make_unique<GLRenderBackend>(this);
    return true;
}

SDL_Window* SDLGLView::createWindow(const std::string& title, int width, int height) const {
    const Uint32 shown = headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_OPENGL | shown);
}

bool SDLGLView::openWindow(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // No display and no driver asked for: run headless rather than not at all.
        const std::string reason = SDL_GetError();
        if (std::getenv("SDL_VIDEODRIVER") != nullptr ||
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen") == SDL_FALSE ||
            SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logError("SDLGLView: SDL video does not start: %s", reason.c_str());
            return false;
        }
        logInfo("SDLGLView: no display (%s); drawing offscreen", reason.c_str());
    }
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    headless_ = driver && std::strcmp(driver, "offscreen") == 0;

    setContextAttributes(Application::getGLContextAttrs());
    window_ = createWindow(title, width, height);
    if (!window_) {
        logError("SDLGLView: cannot open a %d x %d window: %s", width, height, SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        logError("SDLGLView: no GLES 2.0 context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    return true;
}

SDLGLView::~SDLGLView() {
    if (Director* director = Director::existingInstance()) {
        if (backend_ && director->getRenderBackend() == backend_.get())
            director->setRenderBackend(nullptr);
    }
    backend_.reset();
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    if (sdlStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SDLGLView::swapBuffers() {
    if (!window_ || !context_)
        return;
    SDL_GL_SwapWindow(window_);
    // With no display nothing makes a swap wait, so a run that draws as fast as it can would queue
    // frames without limit, and a software rasteriser keeps each queued frame's binned triangles
    // (megabytes on a busy screen) and the scene that held them. Waiting for the GPU every second
    // swap keeps what a display's double buffering would.
    if (headless_ && ++swapsSinceFinish_ >= kHeadlessFramesInFlight) {
        glFinish();
        swapsSinceFinish_ = 0;
    }
}

void SDLGLView::makeCurrent() {
    if (window_ && context_)
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void SDLGLView::end() {
    GLView::end();
    if (window_)
        SDL_HideWindow(window_);
}

void SDLGLView::resizeWindow(int width, int height) {
    if (!window_ || !context_ || width <= 0 || height <= 0)
        return;
    const float zoom = getFrameZoomFactor();
    const int pixelsWide = static_cast<int>(std::lround(width * zoom));
    const int pixelsHigh = static_cast<int>(std::lround(height * zoom));
    if (!headless_) {
        // The window system answers with a size-changed event, which pollEvents follows.
        SDL_SetWindowSize(window_, pixelsWide, pixelsHigh);
        return;
    }
    // An offscreen window's pbuffer keeps the size it was made with: draw on a new one of the
    // new size with the same context, so every texture and program stays.
    SDL_Window* resized = createWindow(getViewName(), pixelsWide, pixelsHigh);
    if (!resized || SDL_GL_MakeCurrent(resized, static_cast<SDL_GLContext>(context_)) != 0) {
        logError("SDLGLView: cannot draw on a %d x %d surface: %s", pixelsWide, pixelsHigh, SDL_GetError());
        if (resized)
            SDL_DestroyWindow(resized);
        makeCurrent();
        return;
    }
    SDL_DestroyWindow(window_);
    window_ = resized;
    followWindowSize();
}

void SDLGLView::followWindowSize() {
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GL_GetDrawableSize(window_, &pixelsWide, &pixelsHigh);
    const float zoom = getFrameZoomFactor();
    const int width = static_cast<int>(std::lround(pixelsWide / zoom));
    const int height = static_cast<int>(std::lround(pixelsHigh / zoom));
    if (width <= 0 || height <= 0)
        return;
    Application* app = Application::getInstance();
    if (app && Director::existingInstance() && Director::getInstance()->getOpenGLView() == this) {
        app->resize(width, height);
    } else {
        setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }
}

void SDLGLView::pollEvents() {
    const float zoom = getFrameZoomFactor();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                Director::getInstance()->end();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    handleTouchBegin(0, event.button.x / zoom, event.button.y / zoom);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_)
                    handleTouchMove(0, event.motion.x / zoom, event.motion.y / zoom);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    handleTouchEnd(0, event.button.x / zoom, event.button.y / zoom);
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    followWindowSize();
                } else if (event.window.event == SDL_WINDOWEVENT_LEAVE && mouseDown_) {
                    // The finger left the screen without lifting: the gesture is cancelled.
                    mouseDown_ = false;
                    int x = 0;
                    int y = 0;
                    SDL_GetMouseState(&x, &y);
                    handleTouchCancel(0, x / zoom, y / zoom);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (event.key.repeat)
                    break;
                const KeyCode key = mapKey(event.key.keysym.sym);
                if (key != KeyCode::None)
                    handleKey(key, event.type == SDL_KEYDOWN);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace eng
