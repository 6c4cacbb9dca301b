#pragma once
// RGBA pictures with straight alpha, as the asset build handles them, and PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // row-major, top row first, 4 bytes a pixel

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool readPng(const std::string& path, Image& out, std::string& error);
bool writePng(const std::string& path, const Image& image, std::string& error);

// The smallest rectangle holding every pixel with non-zero alpha; a fully transparent picture
// keeps a 1 x 1 rectangle at its centre so that it still has a frame.
IntRect opaqueBounds(const Image& image);

// Copies `src` (the `from` rectangle of it) into `dst` at (x, y) and repeats its outermost pixels
// `extrude` times outwards, so that filtering at the frame's edge samples the frame itself.
void blitExtruded(const Image& src, const IntRect& from, Image& dst, int x, int y, int extrude);

}  // namespace tools
