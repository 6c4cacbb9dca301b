#include "platform/Application.h"

#include "core/Director.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "platform/SDLGLView.h"
#include "render/GLRenderBackend.h"

namespace eng {
namespace {

Application* g_application = nullptr;

// A function-local static is built on first use, so it is ready whatever the order of static
// initialisation.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

}  // namespace

Application::Application() {
    ENG_ASSERT(g_application == nullptr);
    g_application = this;
}

Application::~Application() {
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

const GLContextAttrs& Application::getGLContextAttrs() {
    return contextAttrs();
}

GLView* Application::createView(const std::string& title, const Rect& rect, float zoom) {
    Director* director = Director::getInstance();
    if (backend_ == Backend::None) {
        GLView* view = GLView::create(rect.size);
        view->setViewName(title);
        view->setFrameZoomFactor(zoom);
        director->setOpenGLView(view);
        director->setRenderBackend(nullptr);
        return view;
    }
    SDLGLView* view = SDLGLView::create(title, rect.size, zoom);
    if (!view)
        return nullptr;
    director->setOpenGLView(view);
    director->setRenderBackend(view->getRenderBackend());
    return view;
}

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

bool Application::step(float dt) {
    Director* director = Director::getInstance();
    if (GLView* view = director->getOpenGLView())
        view->pollEvents();
    director->mainLoop(dt);
    return !director->isEndRequested();
}

void Application::enterBackground() {
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    applicationWillEnterForeground();
}

void Application::resize(int width, int height) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr || width <= 0 || height <= 0)
        return;
    // Hosts report sizes often (a page on every resize event, a window while it is dragged): only
    // a new size lays the game out again.
    if (view->getFrameSize().equals(Size(static_cast<float>(width), static_cast<float>(height))))
        return;
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    applicationScreenSizeChanged(width, height);
}

}  // namespace eng
