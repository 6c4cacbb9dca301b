#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "render/Image.h"

namespace eng {

// A picture decoding on a worker, handed over a band of rows at a time: the worker decodes a few
// bands ahead of the taker and waits for it beyond that, so the whole picture is never held.
class PictureBands {
public:
    struct Shared;
    PictureBands(std::shared_ptr<Shared> shared, std::future<void> worker, bool inline_);
    PictureBands(const PictureBands&) = delete;
    PictureBands& operator=(const PictureBands&) = delete;
    // Tells the worker to keep nothing more, and waits for it.
    ~PictureBands();

    // Waits for the picture's size. False when the file did not decode that far.
    bool size(int* width, int* height);
    // Waits for the next band: premultiplied RGBA rows, top to bottom. False when no rows are
    // left: all were given, or the rest did not decode (what is wrong is then in error()).
    bool next(std::vector<uint8_t>* rows, int* firstRow, int* rowCount);
    const std::string& error() const;

private:
    std::shared_ptr<Shared> shared_;
    std::future<void> worker_;
};

// PNG files decoded on a worker thread before they are asked for, so that their decoding overlaps
// work the main thread cannot hand off (opening the window and its GL context at launch, the frames
// before a screen shows). A decode started here is taken whole by the first Image::initWithPngFile of
// the same file, or band by band by a texture loading in bands; a failed one is left to the taker,
// which decodes the file again and logs what is wrong, as it would have. In a build without threads
// a started file is decoded when it is taken. Called from the main thread only.
class ImagePrefetch {
public:
    // Starts decoding a file, named as TextureCache names it (resolved through the search paths).
    // A file already being decoded is not started twice.
    static void start(const std::string& file);
    // Moves the decoded picture of a resolved path into `image`, waiting for the decode if it is
    // still running. False, with `image` untouched, when the file was not started or did not
    // decode, or when its picture is wider or taller than maxSide.
    static bool take(const std::string& path, int maxSide, Image* image);
    // The decode of a resolved path, to be read band by band; nullptr when it was not started.
    static std::unique_ptr<PictureBands> takeBands(const std::string& path);
    // Waits for the decodes still running and drops every picture nobody took; their paths.
    static std::vector<std::string> dropAll();
    // How many decodes are started and not taken or dropped.
    static int pendingCount();
};

}  // namespace eng
