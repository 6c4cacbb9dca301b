#include "render/GLRenderBackend.h"

#include <cmath>
#include <vector>

#include "core/GLView.h"
#include "core/Log.h"
#include "render/GLProgram.h"
#include "render/GLProgramState.h"
#include "render/GLSupport.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {

GLRenderBackend::GLRenderBackend(GLView* view) : view_(view) {
    // Whatever was made without a context (or with an earlier one) has no valid
    // GL names in this one.
    dropContextObjects();
    detail::setGLContext(true);
    renderer_ = std::make_unique<Renderer>();
    Renderer::setActive(renderer_.get());
    warmUp();
}

void GLRenderBackend::warmUp() {
    Texture2D* white = Texture2D::createWithImage(Image(1, 1, std::vector<uint8_t>(4, 255), true));
    RenderTarget pixel;
    pixel.viewportWidth = 1;
    pixel.viewportHeight = 1;
    pixel.projection = Mat4::orthographic(0, 1, 0, 1, -1, 1);
    RenderVertex corners[4];  // bottom-left, bottom-right, top-left, top-right
    for (int i = 0; i < 4; ++i) {
        corners[i].x = corners[i].u = static_cast<float>(i % 2);
        corners[i].y = static_cast<float>(i / 2);
        corners[i].v = 1.0f - corners[i].y;
        corners[i].color = Color4B(255, 255, 255, 255);
    }
    renderer_->pushTarget(pixel);
    for (const BlendFunc& blend : {BlendFunc::DISABLE, BlendFunc::ALPHA_PREMULTIPLIED}) {
        renderer_->addQuad(corners, white, GLProgramState::getDefault(GLProgram::Builtin::Sprite), blend);
    }
    renderer_->popTarget();
    renderer_->resetStats();
}

GLRenderBackend::~GLRenderBackend() {
    renderer_.reset();
    Renderer::setActive(nullptr);
    // Programs belong to this context; textures still held elsewhere keep their
    // sizes but lose their GL names with the context.
    dropContextObjects();
    detail::setGLContext(false);
}

void GLRenderBackend::dropContextObjects() {
    GLProgramState::purgeDefaults();
    GLProgram::purgeCache();
    TextureCache::getInstance()->removeAllTextures();
    detail::resetFontAtlases();
}

Renderer* GLRenderBackend::beginFrame() {
    const Size design = view_->getDesignResolutionSize();
    const Rect& viewport = view_->getViewportRect();
    const float zoom = view_->getFrameZoomFactor();
    RenderTarget screen;
    screen.viewportX = static_cast<int>(std::lround(viewport.origin.x * zoom));
    screen.viewportY = static_cast<int>(std::lround(viewport.origin.y * zoom));
    screen.viewportWidth = static_cast<int>(std::lround(viewport.size.width * zoom));
    screen.viewportHeight = static_cast<int>(std::lround(viewport.size.height * zoom));
    screen.projection = Mat4::orthographic(0, design.width, 0, design.height, -1024, 1024);
    renderer_->pushTarget(screen, true);  // kept: what did not change is replayed next frame
    renderer_->addClear(clearColor_);
    inFrame_ = true;
    return renderer_.get();
}

void GLRenderBackend::endFrame() {
    if (!inFrame_)
        return;
    inFrame_ = false;
    renderer_->popTarget();
    // What was drawn since the last frame ended: render textures drawn while input was handled
    // belong to this frame's work.
    lastStats_ = renderer_->getStats();
    renderer_->resetStats();
    if (keepLastFrame_) {
        const Size frame = view_->getFrameSize() * view_->getFrameZoomFactor();
        lastFrame_ = readFramebuffer(0, 0, static_cast<int>(std::lround(frame.width)),
                                     static_cast<int>(std::lround(frame.height)));
    }
    // Every command list is drawn: no texture name is held by a command any more.
    if (renderer_->getTargetDepth() == 0)
        TextureCache::getInstance()->endFrame();
}

bool GLRenderBackend::saveLastFrame(const std::string& path) const {
    if (lastFrame_.empty()) {
        logError("GLRenderBackend: no frame kept to save as \"%s\" (setKeepLastFrame)", path.c_str());
        return false;
    }
    return lastFrame_.saveToPng(path, false);
}

Image GLRenderBackend::readFramebuffer(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return Image();
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Image image(width, height, std::move(pixels), true);
    image.flipVertically();
    return image;
}

}  // namespace eng
