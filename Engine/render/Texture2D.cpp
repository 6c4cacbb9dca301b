#include "render/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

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
        case PixelFormat::A8:
            *glFormat = GL_ALPHA;
            *glType = GL_UNSIGNED_BYTE;
            return;
        case PixelFormat::RGBA8888:
            break;
    }
    *glFormat = GL_RGBA;
    *glType = GL_UNSIGNED_BYTE;
}

int bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGB565:
            return 2;
        case PixelFormat::A8:
            return 1;
        case PixelFormat::RGBA8888:
            break;
    }
    return 4;
}

std::function<void(const Texture2D::LoadReport&)>& loadObserver() {
    static std::function<void(const Texture2D::LoadReport&)> observer;
    return observer;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int gpuMaxSide() {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return maxSize;
}

}  // namespace

// A picture decoding on a worker, on its way to the GPU band by band.
struct Texture2D::Bands {
    std::unique_ptr<PictureBands> picture;  // once the storage is allocated
    int rowsSent = 0;
    std::vector<uint8_t> rows;  // the band being sent
};

Texture2D::Texture2D() = default;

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
        bool prefetched = false;
        double waitedMs = 0.0;
        ok = texture->loadPngFile(path, &prefetched, &waitedMs);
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
        // Without a context there are no pixels to put off, so the texture is made at once from
        // its header and is not pending.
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
    if (bands_) {
        uploadBands(static_cast<std::size_t>(-1));
        return !failed_;
    }
    const auto start = std::chrono::steady_clock::now();
    bool prefetched = false;
    double waitedMs = 0.0;
    const bool ok = loadPngFile(path_, &prefetched, &waitedMs);
    finishedLoading(ok, prefetched, waitedMs, msSince(start));
    return !failed_;
}

void Texture2D::finishedLoading(bool ok, bool prefetched, double waitedMs, double totalMs) {
    pending_ = false;
    failed_ = !ok;
    lastUsedFrame_ = s_frame;
    if (totalMs >= 0.0)
        report(prefetched, height_, waitedMs, totalMs);
    s_returns += released_ ? 1 : 0;
    released_ = false;
}

void Texture2D::report(bool prefetched, int rows, double waitedMs, double totalMs) const {
    if (loadObserver())
        loadObserver()({path_, width_, height_, prefetched, released_, rows, waitedMs, totalMs});
}

bool Texture2D::beginBands() {
    if (bands_ || !prefetch())
        return false;
    bands_ = std::make_unique<Bands>();
    return true;
}

void Texture2D::dropBands() {
    bands_.reset();
    deleteName();
}

bool Texture2D::allocateBandStorage() {
    if (!bands_ || name_ != 0)
        return false;
    const auto start = std::chrono::steady_clock::now();
    if (!upload(nullptr, PixelFormat::RGBA8888, width_, height_)) {
        bands_.reset();
        finishedLoading(false, true, 0.0, -1.0);
        return false;
    }
    report(true, 0, 0.0, msSince(start));
    return true;
}

std::size_t Texture2D::uploadBands(std::size_t budget) {
    if (!bands_)
        return 0;
    const auto start = std::chrono::steady_clock::now();
    Bands& bands = *bands_;
    double waitedMs = 0.0;
    if (!bands.picture) {
        bands.picture = ImagePrefetch::takeBands(path_);
        int w = 0;
        int h = 0;
        const bool sized =
            bands.picture && bands.picture->size(&w, &h) && w <= gpuMaxSide() && h <= gpuMaxSide();
        waitedMs = msSince(start);
        // The file may have changed since its header was read: storage of the picture's own size.
        if (sized && name_ != 0 && (w != width_ || h != height_))
            deleteName();
        if (!sized || (name_ == 0 && !upload(nullptr, PixelFormat::RGBA8888, w, h))) {
            // The worker's decode failed: the whole load on this thread says what is wrong.
            bands_.reset();
            deleteName();
            finishLoading();
            return getResidentBytes();
        }
    }
    // Whole bands (64 rows) until the budget is used: at least one, so that a load always ends.
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::size_t sent = 0;
    int rowsSent = 0;
    int firstRow = 0;
    int rowCount = 0;
    while (bands.rowsSent < height_ && (sent == 0 || sent < budget) &&
           bands.picture->next(&bands.rows, &firstRow, &rowCount)) {
        updateRegion(bands.rows.data(), 0, firstRow, width_, rowCount);
        bands.rowsSent += rowCount;
        rowsSent += rowCount;
        sent += static_cast<std::size_t>(rowCount) * stride;
    }
    const bool complete = bands.rowsSent >= height_;
    const bool broken = !complete && (sent == 0 || sent < budget);
    std::string why;
    if (complete || broken) {
        why = bands.picture->error();
        bands_.reset();
    }
    report(true, rowsSent, waitedMs, msSince(start));
    if (broken) {
        logError("Image: %s", why.empty() ? ("\"" + path_ + "\" ended early").c_str() : why.c_str());
        deleteName();
        finishedLoading(false, true, 0.0, -1.0);
    } else if (complete) {
        finishedLoading(true, true, 0.0, -1.0);  // reported band by band
    }
    return sent;
}

void Texture2D::setLoadObserver(std::function<void(const LoadReport&)> observer) {
    loadObserver() = std::move(observer);
}

bool Texture2D::prefetch() {
    if (!pending_ || failed_ || path_.empty() || !detail::hasGLContext())
        return false;
    ImagePrefetch::start(path_);
    return true;
}

bool Texture2D::loadPngFile(const std::string& path, bool* prefetched, double* waitedMs) {
    const int maxSide = gpuMaxSide();
    Image image;
    const auto start = std::chrono::steady_clock::now();
    *prefetched = ImagePrefetch::take(path, maxSide, &image);
    *waitedMs = msSince(start);
    if (!*prefetched) {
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
        // GL may hand a deleted name to the next texture it creates, so the helper is told that
        // this one is gone.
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, bytesPerPixel(format));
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
