#include "Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "Files.h"
#include "render/PngChunks.h"

namespace tools {

bool readPng(const std::string& path, Image& out, std::string& error) {
    std::string bytes;
    if (!readFile(path, bytes)) {
        error = "cannot read the file";
        return false;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::string chunkProblem;
    if (!eng::pngChunksFit(data, bytes.size(), &chunkProblem)) {
        error = "not a readable PNG: " + chunkProblem;
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, bytes.size())) {
        error = std::string("not a readable PNG: ") + img.message;
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    Image result(static_cast<int>(img.width), static_cast<int>(img.height));
    if (!png_image_finish_read(&img, nullptr, result.rgba.data(), 0, nullptr)) {
        error = std::string("damaged PNG: ") + img.message;
        png_image_free(&img);
        return false;
    }
    out = std::move(result);
    return true;
}

bool writePng(const std::string& path, const Image& image, std::string& error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        error = std::string("cannot write PNG: ") + img.message;
        return false;
    }
    return true;
}

IntRect opaqueBounds(const Image& image) {
    // Starts inside out, so the first visible pixel sets all four; maxX stays -1 if there is none.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y)[3] == 0)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0)
        return {image.width / 2, image.height / 2, image.width > 0 ? 1 : 0, image.height > 0 ? 1 : 0};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// (x, y) is where the rectangle's own corner lands; the repeated pixels lie outside it, and
// whatever falls beyond dst is dropped.
void blitExtruded(const Image& src, const IntRect& from, Image& dst, int x, int y, int extrude) {
    for (int dy = -extrude; dy < from.h + extrude; ++dy) {
        const int ty = y + dy;
        if (ty < 0 || ty >= dst.height)
            continue;
        // With a height of 10 and extrude 1, dy runs from -1 to 10 and the ends read rows 0 and 9.
        const int sy = from.y + std::clamp(dy, 0, from.h - 1);
        for (int dx = -extrude; dx < from.w + extrude; ++dx) {
            const int tx = x + dx;
            if (tx < 0 || tx >= dst.width)
                continue;
            const int sx = from.x + std::clamp(dx, 0, from.w - 1);
            std::memcpy(dst.at(tx, ty), src.at(sx, sy), 4);
        }
    }
}

}  // namespace tools
