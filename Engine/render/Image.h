#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// A CPU-side RGBA8888 picture, rows top to bottom. Pictures loaded from PNG are
// premultiplied by alpha on load, which is what the renderer expects everywhere.
class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<uint8_t> rgba, bool premultiplied);

    // No texture of the game is larger; a header claiming more is refused unread.
    static constexpr int kMaxSide = 8192;

    // Decodes a PNG file (any colour type and bit depth) into RGBA8888 with
    // premultiplied alpha. Logs one line and returns false on a missing, damaged
    // or unreadable file, or one wider or taller than maxSide, leaving the image empty.
    bool initWithPngFile(const std::string& path, int maxSide = kMaxSide);
    bool initWithPngData(const uint8_t* data, std::size_t size, const std::string& nameForLog,
                         int maxSide = kMaxSide);
    // The same without logging, for worker threads: false with what is wrong in *why.
    bool decodePngFile(const std::string& path, int maxSide, std::string* why);
    bool decodePngData(const uint8_t* data, std::size_t size, const std::string& nameForLog, int maxSide,
                       std::string* why);

    // Writes the picture as PNG; with alpha the colours are un-premultiplied
    // first, without it an opaque RGB file is written.
    bool saveToPng(const std::string& path, bool withAlpha) const;

    // Decodes a PNG file a band of rows at a time, so that no whole copy of its pixels is ever
    // held: `begin(width, height)` once (returning false stops the decode), then `band(rows,
    // firstRow, rowCount)` with premultiplied RGBA rows, top to bottom, in one reused buffer.
    // Only files that need no conversion are streamed (8-bit RGBA, not interlaced, sRGB or no
    // colour information); for the others, and for a header that cannot be read or a picture
    // wider or taller than maxSide, nothing is called and Unsuitable is returned: decode those
    // whole, which logs what is wrong. Failed, with what is wrong in *why, when the file cannot
    // be read or its rows are damaged after begin() was called.
    enum class Stream { Done, Failed, Unsuitable };
    using BandSink = std::function<void(const uint8_t* rows, int firstRow, int rowCount)>;
    static Stream streamPngFile(const std::string& path, int maxSide,
                                const std::function<bool(int, int)>& begin, const BandSink& band,
                                std::string* why);

    // Reads only the PNG header: the texture size in the `none` backend.
    static bool readPngSize(const std::string& path, int* width, int* height, int maxSide = kMaxSide);

    bool empty() const { return width_ == 0 || height_ == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool premultiplied() const { return premultiplied_; }
    const std::vector<uint8_t>& data() const { return rgba_; }
    std::vector<uint8_t>& data() { return rgba_; }

    // RGBA of the pixel at (x, y), y counted from the top; zero outside.
    uint32_t pixel(int x, int y) const;
    void flipVertically();

private:
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::vector<uint8_t> rgba_;
};

}  // namespace eng
