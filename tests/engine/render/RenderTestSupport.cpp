#include "RenderTestSupport.h"

#include "core/Director.h"
#include "platform/SDLGLView.h"
#include "render/GLRenderBackend.h"

namespace eng::test {
namespace {
SDLGLView* g_view = nullptr;
}

void GLTest::SetUpTestSuite() {
    if (g_view)
        return;
    g_view = SDLGLView::create("render tests", Size(270, 480));
    ASSERT_NE(g_view, nullptr) << "no offscreen GL context (SDL_VIDEODRIVER=offscreen?)";
    g_view->retain();
    Director::getInstance()->setOpenGLView(g_view);
    Director::getInstance()->setRenderBackend(g_view->getRenderBackend());
}

void GLTest::TearDownTestSuite() {
    // Pooled objects go first, while the view still exists.
    AutoreleasePool::current().drain();
    Director::reset();
    safeRelease(g_view);
}

Image GLTest::renderToImage(Node* node, int width, int height, PixelFormat format) {
    RenderTexture* target = RenderTexture::create(width, height, format);
    target->beginWithClear(0, 0, 0, 0);
    target->render(node);
    target->end();
    return target->readback();
}

}  // namespace eng::test
