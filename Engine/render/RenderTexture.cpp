#include "render/RenderTexture.h"

#include <cmath>

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/GLRenderBackend.h"
#include "render/GLSupport.h"
#include "render/Renderer.h"
#include "render/Sprite.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    auto* target = new RenderTexture();
    if (!target->initWithSize(width, height, format)) {
        delete target;
        return nullptr;
    }
    target->autorelease();
    return target;
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat format) {
    if (!Node::init())
        return false;
    if (width <= 0 || height <= 0) {
        logError("RenderTexture: invalid size %d x %d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    texture_ = Texture2D::createWithData(nullptr, format, width, height);
    if (!texture_)
        return false;
    texture_->retain();
    if (texture_->getName() != 0) {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getName(), 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            logError("RenderTexture: %d x %d target is incomplete (0x%x)", width, height, status);
            glDeleteFramebuffers(1, &fbo);
            return false;
        }
        framebuffer_ = fbo;
    }
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_)
        return false;
    sprite_->retain();
    sprite_->setFlippedY(true);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // New GL textures hold undefined pixels.
    clear(0, 0, 0, 0);
    return true;
}

RenderTexture::~RenderTexture() {
    if (begun_)
        end();
    if (framebuffer_ != 0 && detail::hasGLContext()) {
        GLuint fbo = framebuffer_;
        glDeleteFramebuffers(1, &fbo);
    }
    safeRelease(sprite_);
    safeRelease(texture_);
}

void RenderTexture::begin() {
    if (begun_) {
        logError("RenderTexture: begin() twice without end()");
        return;
    }
    begun_ = true;
    Renderer* renderer = Renderer::active();
    if (!renderer || framebuffer_ == 0)
        return;
    RenderTarget target;
    target.framebuffer = framebuffer_;
    target.viewportWidth = width_;
    target.viewportHeight = height_;
    target.projection =
        Mat4::orthographic(0, static_cast<float>(width_), 0, static_cast<float>(height_), -1024, 1024);
    renderer->pushTarget(target);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    lastClear_ = Color4F(r, g, b, a);
    Renderer* renderer = Renderer::active();
    if (renderer && framebuffer_ != 0)
        renderer->addClear(lastClear_);
}

void RenderTexture::end() {
    if (!begun_) {
        logError("RenderTexture: end() without begin()");
        return;
    }
    begun_ = false;
    Renderer* renderer = Renderer::active();
    if (renderer && framebuffer_ != 0)
        renderer->popTarget();
}

// Call it outside an open begin() / end(), because it opens and closes a pair of its own.
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::render(Node* node) {
    if (!node)
        return;
    if (!begun_) {
        logError("RenderTexture: render() outside begin() / end()");
        return;
    }
    node->visit(framebuffer_ != 0 ? Renderer::active() : nullptr, Mat4::IDENTITY, Node::FLAGS_DIRTY_MASK);
}

Image RenderTexture::readback() const {
    if (framebuffer_ == 0 || !detail::hasGLContext()) {
        // Nothing was drawn: the picture is the last clear colour, premultiplied.
        const Color4B c(Color4F(lastClear_.r * lastClear_.a, lastClear_.g * lastClear_.a,
                                lastClear_.b * lastClear_.a,
                                format_ == PixelFormat::RGB565 ? 1.0f : lastClear_.a));
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = c.r;
            pixels[i + 1] = c.g;
            pixels[i + 2] = c.b;
            pixels[i + 3] = c.a;
        }
        return Image(width_, height_, std::move(pixels), true);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    Image image = GLRenderBackend::readFramebuffer(0, 0, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (format_ == PixelFormat::RGB565) {
        // The target has no alpha channel; GL reports it as opaque already, but
        // make sure no driver leaks a stale value.
        for (std::size_t i = 3; i < image.data().size(); i += 4) image.data()[i] = 255;
    }
    // The framebuffer's bottom row is the picture's bottom: readFramebuffer already
    // returns rows top first, which is screen orientation.
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha, const SaveCallback& callback) {
    if (begun_) {
        logError("RenderTexture: saveToFile(\"%s\") between begin() and end()", fileName.c_str());
        return false;
    }
    const std::string path = FileUtils::isAbsolutePath(fileName)
                                 ? fileName
                                 : FileUtils::getInstance()->getWritablePath() + fileName;
    if (!readback().saveToPng(path, withAlpha))
        return false;
    if (callback)
        callback(this, path);
    return true;
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_)
        return;
    Node::visit(renderer, parentTransform, parentFlags);
    // The sprite is not a child, so it never enters the scene: it is drawn
    // centred on this node with the node's transform.
    sprite_->setPosition(Vec2(contentSize_.width * 0.5f, contentSize_.height * 0.5f));
    sprite_->visit(renderer, getModelViewTransform(), parentFlags | FLAGS_TRANSFORM_DIRTY);
    // The sprite's quad ends this node's stretch of the kept list: a parent that visits only its
    // changed children finds the list standing where its next child's drawing begins.
    if (KeptDrawing* kept = renderer ? KeptDrawing::building() : nullptr)
        keptTo_ = kept->mark();
}

}  // namespace eng
