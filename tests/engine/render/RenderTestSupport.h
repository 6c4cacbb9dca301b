#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/AutoreleasePool.h"
#include "core/Log.h"
#include "render/Image.h"
#include "render/RenderTexture.h"

namespace eng::test {

// Collects log lines of a level and above while alive.
class LogCapture {
public:
    explicit LogCapture(LogLevel minimum = LogLevel::Warning) {
        setLogSink([this, minimum](LogLevel level, const std::string& line) {
            if (level >= minimum)
                lines.push_back(line);
        });
    }
    ~LogCapture() { setLogSink(nullptr); }
    std::vector<std::string> lines;
};

struct Rgba {
    int r, g, b, a;
};

inline Rgba rgbaAt(const Image& image, int x, int y) {
    const uint32_t p = image.pixel(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

// Pixel equality within a per-channel tolerance, with a readable failure.
inline ::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 2) {
    auto off = [&](int a, int e) { return a - e > tolerance || e - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure() << "got (" << actual.r << "," << actual.g << "," << actual.b
                                             << "," << actual.a << ") expected (" << expected.r << ","
                                             << expected.g << "," << expected.b << "," << expected.a << ")";
    }
    return ::testing::AssertionSuccess();
}

// A picture of `w` x `h` whose four quadrants are red (top-left), green
// (top-right), blue (bottom-left) and white (bottom-right): every flip and turn
// moves the colours somewhere else.
inline Image quadrantImage(int w, int h) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2;
            const bool bottom = y >= h / 2;
            uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const uint8_t c[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            const int q = (bottom ? 2 : 0) + (right ? 1 : 0);
            p[0] = c[q][0];
            p[1] = c[q][1];
            p[2] = c[q][2];
            p[3] = 255;
        }
    }
    return Image(w, h, std::move(px), true);
}

inline Image solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return Image(w, h, std::move(px), true);
}

inline std::string fixture(const std::string& name) {
    return std::string(POMERLE_FIXTURES_DIR) + "/render/" + name;
}

inline std::string outputPath(const std::string& name) {
    return std::string(POMERLE_BINARY_DIR) + "/" + name;
}

// Starts the offscreen GL view once per test process (each test case runs in a
// process of its own) and drops the frame's autoreleased objects after each test.
class GLTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void TearDown() override { AutoreleasePool::current().drain(); }

    // Visits `node` into a fresh transparent target and reads it back.
    static Image renderToImage(Node* node, int width, int height, PixelFormat format = PixelFormat::RGBA8888);
};

}  // namespace eng::test
