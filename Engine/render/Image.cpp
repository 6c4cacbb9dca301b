#include "render/Image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/ImagePrefetch.h"
#include "render/PngChunks.h"

namespace eng {
namespace {

void premultiply(uint8_t* rgba, std::size_t size) {
    for (std::size_t i = 0; i + 3 < size; i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255)
            continue;
        for (int c = 0; c < 3; ++c) {
            rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
        }
    }
}

std::vector<uint8_t> unpremultiplied(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba);
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        if (a == 255 || a == 0)
            continue;
        for (int c = 0; c < 3; ++c) {
            out[i + c] = static_cast<uint8_t>(std::min(255u, (out[i + c] * 255 + a / 2) / a));
        }
    }
    return out;
}

}  // namespace

Image::Image(int width, int height, std::vector<uint8_t> rgba, bool premultiplied)
    : width_(width), height_(height), premultiplied_(premultiplied), rgba_(std::move(rgba)) {
    // The cast comes first so that the product is computed in size_t, not int. Keeping the byte
    // count equal to width * height * 4 is what lets pixel() and flipVertically() index without
    // checking the buffer.
    if (rgba_.size() != static_cast<std::size_t>(width) * height * 4) {
        logError("Image: %d x %d picture given %zu bytes; left empty", width, height, rgba_.size());
        width_ = height_ = 0;
        rgba_.clear();
    }
}

namespace {

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text beyond 1023 characters is cut off, so a very long path shortens the message.
std::string formatted(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

bool readPngFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* why) {
    std::string reason;
    if (!FileUtils::readRegularFile(path, bytes, &reason)) {
        *why = formatted("cannot read \"%s\": %s", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

// Reads the header; refuses pictures beyond maxSide before anything is allocated for them.
bool beginPng(png_image& image, const uint8_t* data, std::size_t size, const std::string& nameForLog,
              int maxSide, std::string* why) {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::string chunkProblem;
    if (!pngChunksFit(data, size, &chunkProblem)) {
        *why = formatted("\"%s\" is not a readable PNG (%s)", nameForLog.c_str(), chunkProblem.c_str());
        return false;
    }
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        *why = formatted("\"%s\" is not a readable PNG (%s)", nameForLog.c_str(), image.message);
        return false;
    }
    if (image.width > static_cast<png_uint_32>(maxSide) || image.height > static_cast<png_uint_32>(maxSide)) {
        *why = formatted("\"%s\" is %u x %u, larger than the %d x %d this device can show",
                         nameForLog.c_str(), image.width, image.height, maxSide, maxSide);
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

bool Image::initWithPngFile(const std::string& path, int maxSide) {
    if (ImagePrefetch::take(path, maxSide, this))
        return true;
    std::string why;
    if (decodePngFile(path, maxSide, &why))
        return true;
    logError("Image: %s", why.c_str());
    return false;
}

bool Image::initWithPngData(const uint8_t* data, std::size_t size, const std::string& nameForLog,
                            int maxSide) {
    std::string why;
    if (decodePngData(data, size, nameForLog, maxSide, &why))
        return true;
    logError("Image: %s", why.c_str());
    return false;
}

bool Image::decodePngFile(const std::string& path, int maxSide, std::string* why) {
    // Cleared before the read, so that a file that cannot be read does not leave the previous
    // picture in place.
    width_ = height_ = 0;
    rgba_.clear();
    std::vector<uint8_t> bytes;
    return readPngFile(path, bytes, why) && decodePngData(bytes.data(), bytes.size(), path, maxSide, why);
}

bool Image::decodePngData(const uint8_t* data, std::size_t size, const std::string& nameForLog, int maxSide,
                          std::string* why) {
    width_ = height_ = 0;
    rgba_.clear();
    png_image image;
    if (!beginPng(image, data, size, nameForLog, maxSide, why)) {
        return false;
    }
    // Set before PNG_IMAGE_SIZE, which derives the buffer size from the format: four bytes a pixel
    // here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        *why = formatted("\"%s\" is damaged (%s)", nameForLog.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    premultiply(pixels.data(), pixels.size());
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    premultiplied_ = true;
    rgba_ = std::move(pixels);
    return true;
}

namespace {

// Rows decoded at a time while streaming: 512 KB for the widest page.
constexpr int kBandRows = 64;

struct MemoryReader {
    const uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->size - reader->at < count)
        png_error(png, "the file ends early");
    std::memcpy(out, reader->data + reader->at, count);
    reader->at += count;
}

struct ErrorMessage {
    char text[256] = "";
};

// libpng requires an error handler not to return. The text is copied into the caller's
// ErrorMessage, then control jumps to the setjmp in streamPngFile.
[[noreturn]] void keepError(png_structp png, png_const_charp message) {
    auto* error = static_cast<ErrorMessage*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Pixels the whole-picture decoder would hand over unchanged.
bool needsNoConversion(png_structp png, png_infop info) {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    const bool sRGB = png_get_valid(png, info, PNG_INFO_sRGB) != 0;
    const bool colourInfo = png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP) != 0;
    return depth == 8 && colour == PNG_COLOR_TYPE_RGBA && interlace == PNG_INTERLACE_NONE &&
           (sRGB || !colourInfo);
}

}  // namespace

Image::Stream Image::streamPngFile(const std::string& path, int maxSide,
                                   const std::function<bool(int, int)>& begin, const BandSink& band,
                                   std::string* why) {
    std::vector<uint8_t> bytes;
    if (!readPngFile(path, bytes, why))
        return Stream::Failed;
    // The whole-picture decode says what is wrong with a file refused here.
    std::string ignored;
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0 ||
        !pngChunksFit(bytes.data(), bytes.size(), &ignored))
        return Stream::Unsuitable;
    ErrorMessage error;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, keepError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Stream::Unsuitable;
    }
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    // Made before the jump point: nothing the decoder may jump out of owns memory of its own.
    auto rows = std::make_unique<std::vector<uint8_t>>();
    volatile bool begun = false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (!begun)
            return Stream::Unsuitable;
        *why = formatted("\"%s\" is damaged (%s)", path.c_str(), error.text);
        return Stream::Failed;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!needsNoConversion(png, info) || width > static_cast<png_uint_32>(maxSide) ||
        height > static_cast<png_uint_32>(maxSide)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Stream::Unsuitable;
    }
    begun = true;
    if (!begin(static_cast<int>(width), static_cast<int>(height))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *why = formatted("\"%s\" has no room to be decoded into", path.c_str());
        return Stream::Failed;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    rows->resize(stride * kBandRows);
    for (png_uint_32 y = 0; y < height; y += kBandRows) {
        const png_uint_32 count = std::min<png_uint_32>(kBandRows, height - y);
        for (png_uint_32 i = 0; i < count; ++i) png_read_row(png, rows->data() + i * stride, nullptr);
        premultiply(rows->data(), stride * count);
        band(rows->data(), static_cast<int>(y), static_cast<int>(count));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return Stream::Done;
}

bool Image::saveToPng(const std::string& path, bool withAlpha) const {
    if (empty()) {
        logError("Image: nothing to save to \"%s\"", path.c_str());
        return false;
    }
    std::vector<uint8_t> out = premultiplied_ ? unpremultiplied(rgba_) : rgba_;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    if (!withAlpha) {
        // Drop the alpha byte of every pixel; the colours are kept as drawn.
        std::size_t o = 0;
        for (std::size_t i = 0; i < rgba_.size(); i += 4) {
            out[o++] = rgba_[i];
            out[o++] = rgba_[i + 1];
            out[o++] = rgba_[i + 2];
        }
        out.resize(o);
        image.format = PNG_FORMAT_RGB;
    }
    // Encoded whole first, then written under a temporary name that takes the real one only
    // once complete: a photo cut short by a kill is no picture rather than a broken one.
    std::vector<uint8_t> png(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = png.size();
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, out.data(), 0, nullptr)) {
        logError("Image: cannot write \"%s\" (%s)", path.c_str(), image.message);
        return false;
    }
    std::string why;
    if (!FileUtils::replaceFile(path, png.data(), size, &why)) {
        logError("Image: cannot write \"%s\" (%s)", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool Image::readPngSize(const std::string& path, int* width, int* height, int maxSide) {
    std::vector<uint8_t> bytes;
    png_image image;
    std::string why;
    if (!readPngFile(path, bytes, &why) ||
        !beginPng(image, bytes.data(), bytes.size(), path, maxSide, &why)) {
        logError("Image: %s", why.c_str());
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void Image::flipVertically() {
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    // Swaps rows from the outside in: with five rows, 0 and 4, then 1 and 3, while row 2 stays. An
    // empty image starts with bottom at -1 and is left alone.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rgba_.begin() + top * stride, rgba_.begin() + (top + 1) * stride,
                         rgba_.begin() + bottom * stride);
    }
}

}  // namespace eng
