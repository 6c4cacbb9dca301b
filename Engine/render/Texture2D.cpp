#include "render/Texture2D.h"

#include "core/Log.h"
#include "render/GLSupport.h"
#include "render/Image.h"
#include "render/ImagePrefetch.h"
#include "render/TextureCache.h"

namespace eng {
namespace {

void formatToGL(PixelFormat format, GLenum* glFormat, GLenum* glType) {
    switch (format) {
        case PixelFormat::RGB565:
            *glFormat = GL_RGB;
            *glType = GL_UNSIGNED_SHORT_5_6_5;
            return;
        case PixelFormat::RGBA8888:
            break;
    }
    *glFormat = GL_RGBA;
    *glType = GL_UNSIGNED_BYTE;
}

int bytesPerPixel(PixelFormat format) {
    return format == PixelFormat::RGB565 ? 2 : 4;
}

int gpuMaxSide() {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return maxSize;
}

}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image) {
    if (image.empty()) {
        logError("Texture2D: cannot make a texture of an empty image");
        return nullptr;
    }
    return createWithData(image.data().data(), PixelFormat::RGBA8888, image.width(), image.height());
}

Texture2D* Texture2D::createWithPngFile(const std::string& path) {
    auto* texture = new Texture2D();
    bool ok = false;
    if (detail::hasGLContext()) {
        ok = texture->loadPngFile(path);
    } else {
        int w = 0;
        int h = 0;
        ok = Image::readPngSize(path, &w, &h) && texture->upload(nullptr, PixelFormat::RGBA8888, w, h);
    }
    if (!ok) {
        delete texture;
        return nullptr;
    }
    texture->path_ = path;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createDeferred(const std::string& path) {
    if (!detail::hasGLContext()) {
        return createWithPngFile(path);
    }
    int w = 0;
    int h = 0;
    if (!Image::readPngSize(path, &w, &h, gpuMaxSide())) {
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->width_ = w;
    texture->height_ = h;
    texture->path_ = path;
    texture->pending_ = true;
    texture->autorelease();
    return texture;
}

bool Texture2D::finishLoading() {
    if (!pending_) {
        return !failed_;
    }
    pending_ = false;
    lastUsedFrame_ = s_frame;
    s_returns += released_ ? 1 : 0;
    released_ = false;
    failed_ = !loadPngFile(path_);
    return !failed_;
}

bool Texture2D::prefetch() {
    if (!pending_ || failed_ || path_.empty() || !detail::hasGLContext())
        return false;
    ImagePrefetch::start(path_);
    return true;
}

bool Texture2D::loadPngFile(const std::string& path) {
    const int maxSide = gpuMaxSide();
    Image image;
    if (!ImagePrefetch::take(path, maxSide, &image)) {
        // Band by band into the GPU's storage: a decode never holds a second copy of a page.
        std::string why;
        const Image::Stream streamed = Image::streamPngFile(
            path, maxSide, [this](int w, int h) { return upload(nullptr, PixelFormat::RGBA8888, w, h); },
            [this](const uint8_t* rows, int firstRow, int count) {
                updateRegion(rows, 0, firstRow, width_, count);
            },
            &why);
        if (streamed == Image::Stream::Done)
            return true;
        if (streamed == Image::Stream::Failed) {
            logError("Image: %s", why.c_str());
            deleteName();
            return false;
        }
        if (!image.initWithPngFile(path, maxSide))
            return false;
    }
    const bool uploaded = upload(image.data().data(), PixelFormat::RGBA8888, image.width(), image.height());
    // A whole page decoded on a worker was allocated in that thread's arena: give it back now.
    image = Image();
    TextureCache::returnFreedPages();
    return uploaded;
}

Texture2D* Texture2D::createWithData(const void* pixels, PixelFormat format, int width, int height) {
    auto* texture = new Texture2D();
    if (!texture->upload(pixels, format, width, height)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    deleteName();
}

void Texture2D::deleteName() {
    if (name_ != 0 && detail::hasGLContext()) {
        detail::forgetTexture(name_);
        GLuint name = name_;
        glDeleteTextures(1, &name);
    }
    name_ = 0;
}

std::size_t Texture2D::getResidentBytes() const {
    if (name_ == 0)
        return 0;
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * bytesPerPixel(format_);
}

bool Texture2D::releaseStorage() {
    if (!canReleaseStorage())
        return false;
    deleteName();
    pending_ = true;
    released_ = true;
    return true;
}

bool Texture2D::upload(const void* pixels, PixelFormat format, int width, int height) {
    if (width <= 0 || height <= 0) {
        logError("Texture2D: invalid size %d x %d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    if (!detail::hasGLContext())
        return true;
    const int maxSize = gpuMaxSide();
    if (width > maxSize || height > maxSize) {
        logError("Texture2D: %d x %d is larger than this GPU's %d x %d limit", width, height, maxSize,
                 maxSize);
        return false;
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    detail::bindTexture(0, name);
    GLenum glFormat;
    GLenum glType;
    formatToGL(format, &glFormat, &glType);
    glPixelStorei(GL_UNPACK_ALIGNMENT, bytesPerPixel(format) == 4 ? 4 : 2);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), width, height, 0, glFormat, glType, pixels);
    // Non-power-of-two textures in GLES 2.0 need clamping and no mipmaps.
    const GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        logError("Texture2D: out of GPU memory for %d x %d", width, height);
        glDeleteTextures(1, &name);
        detail::forgetTexture(name);
        return false;
    }
    name_ = name;
    return true;
}

void Texture2D::updateRegion(const void* pixels, int x, int y, int width, int height) {
    if (name_ == 0 || pixels == nullptr)
        return;
    GLenum glFormat;
    GLenum glType;
    formatToGL(format_, &glFormat, &glType);
    detail::bindTexture(0, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, glFormat, glType, pixels);
}

void Texture2D::setAntiAlias(bool linear) {
    linear_ = linear;
    if (name_ == 0)
        return;
    detail::bindTexture(0, name_);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace eng
