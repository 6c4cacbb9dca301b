#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Ref.h"

namespace eng {

class Image;

enum class PixelFormat {
    RGBA8888,  // 4 bytes per pixel, premultiplied alpha
    RGB565,    // 2 bytes per pixel, opaque
    A8,        // 1 byte per pixel, coverage only: sampled as (0, 0, 0, a)
};

// A GPU texture. Every texture holds premultiplied colour. Without a GL context
// (the `none` backend) a texture still knows its size, format and path, so the
// scene graph and layout behave as they would on a device.
// A texture read from a file can give its GPU storage back (releaseStorage) and is
// read from the file again when next drawn; whoever holds it (sprite frames,
// sprites) keeps it all along. Its GL name may differ after it comes back, so
// nothing keeps a texture's name beyond the frame it was drawn in.
class Texture2D : public Ref {
public:
    // A texture of the image's pixels; nullptr (and one log line) for an empty image.
    static Texture2D* createWithImage(const Image& image);
    // A PNG file, premultiplied on load. With no GL context only the header is
    // read. nullptr, with one log line, for a missing or damaged file.
    static Texture2D* createWithPngFile(const std::string& path);
    // A PNG file whose pixels are decoded only when it is first drawn, or when
    // finishLoading() is called (TextureCache does so in the frames that follow):
    // only the header is read now, so its size is known at once. nullptr, with one
    // log line, for a missing file or a damaged header.
    static Texture2D* createDeferred(const std::string& path);
    // Raw pixels, rows top to bottom; RGBA8888 data must already be premultiplied.
    // pixels may be nullptr for an uninitialised texture (render targets).
    static Texture2D* createWithData(const void* pixels, PixelFormat format, int width, int height);

    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return true; }
    // The GL texture name; 0 without a context.
    uint32_t getName() const { return name_; }
    // The file the texture came from, empty for generated ones.
    const std::string& getPath() const { return path_; }

    // True while a deferred texture's pixels are not decoded yet.
    bool isPending() const { return pending_; }
    // Decodes and uploads a deferred texture's pixels now. False when they could not
    // be read (logged once); the texture then draws nothing.
    bool finishLoading();
    // Starts decoding a pending file texture's pixels on a worker (ImagePrefetch), for a screen
    // about to draw it: the frame that draws it then only waits for what is left and uploads.
    // False when there is nothing to decode (not pending, failed, or not read from a file).
    bool prefetch();
    // Starts loading a pending file texture in bands (TextureCache::loadInBands): its picture
    // decodes on a worker, then uploadBands sends it to the GPU a band of rows at a time. It stays
    // pending until its last row is in; a draw before then finishes it at once, so no sprite ever
    // shows a part of it. False when there is nothing to load (not pending, failed, not read from a
    // file, no context) or it is loading already.
    bool beginBands();
    bool isLoadingInBands() const { return bands_ != nullptr; }
    // Makes the empty GPU storage of a texture loading in bands, at the size its file's header
    // gave. It is the dearest step of a load (a driver may clear it, touching fresh memory: about
    // 0.4 ms a MB on software GL), so TextureCache gives it a frame of its own before the bands.
    // False when there is nothing to make (not loading in bands, or made already); a texture whose
    // storage cannot be made is left failed, logged once.
    bool allocateBandStorage();
    bool hasBandStorage() const { return bands_ != nullptr && name_ != 0; }
    // Sends rows of a texture loading in bands to the GPU: at least one row, as many as `budget`
    // bytes hold, waiting for the worker's picture the first time (and making its storage, unless
    // allocateBandStorage did). Its last row in, it is no longer pending. The bytes sent; 0 when it
    // is not loading in bands.
    std::size_t uploadBands(std::size_t budget);
    // What a draw asks first: notes the frame, finishes a deferred load; false when there is
    // nothing to draw.
    bool prepareForDrawing() {
        lastUsedFrame_ = s_frame;
        return pending_ ? finishLoading() : !failed_;
    }

    // Counts as drawn in this frame for the residency budget, without drawing or loading: a
    // screen waiting to show keeps the pictures it will draw.
    void keepForThisFrame() { lastUsedFrame_ = s_frame; }
    // Marks the texture as part of a screen that is open, drawn now or not (a picture hidden until
    // a tool is used): the budget gives such textures back only once no other will do. Lasts for
    // this frame and the next.
    void markOnOpenScreen() { openScreenFrame_ = s_frame; }
    bool isOnOpenScreen() const { return openScreenFrame_ + 1 >= s_frame; }
    // The frame (TextureCache's count) the texture was last drawn or decoded in.
    uint64_t getLastUsedFrame() const { return lastUsedFrame_; }
    // The frame being drawn now, in the count TextureCache advances at the end of each frame.
    static uint64_t currentFrame() { return s_frame; }
    // Bytes of pixels the GPU holds for the texture; 0 while pending, failed or without a context.
    std::size_t getResidentBytes() const;
    // True for a decoded texture read from a file, which releaseStorage() can give back.
    bool canReleaseStorage() const { return name_ != 0 && !path_.empty() && !pending_; }
    // Deletes the GL storage and returns to the pending state: the size, path and holders
    // stay, and the pixels are read from the file again when next drawn (or finished). Only
    // at a point where no command still holds the name (between frames). False, and nothing
    // done, for generated textures (render targets, glyph atlases, raw pixels).
    bool releaseStorage();

    // How many times, in this process, a texture whose storage was given back was decoded again:
    // a sheet coming back to the screen.
    static uint64_t getReturnCount() { return s_returns; }

    // What one file texture's load did on the main thread, for benchmarks that look for the cause
    // of a slow frame.
    struct LoadReport {
        const std::string& path;
        int width;
        int height;
        bool prefetched;  // its picture was decoded on a worker
        bool returning;   // its storage had been given back
        int rows;         // rows sent to the GPU: its height, or a band's; 0 for its empty storage made
        double waitedMs;  // waiting for the worker's decode
        double totalMs;   // the whole load (or band), the wait included
    };
    // Called after each file texture's load, and each band of a load in bands; empty (the default)
    // for none.
    static void setLoadObserver(std::function<void(const LoadReport&)> observer);

    // Replaces a region of the texture (rows top to bottom, same format).
    void updateRegion(const void* pixels, int x, int y, int width, int height);
    // Linear filtering (the default) or nearest, for pixel-exact drawing.
    void setAntiAlias(bool linear);

private:
    friend class TextureCache;  // advances the frame count
    struct Bands;
    Texture2D();
    bool upload(const void* pixels, PixelFormat format, int width, int height);
    void deleteName();
    // Decodes and uploads a PNG file's pixels (a context is current); says whether a worker had
    // decoded them, and how long the main thread waited for it.
    bool loadPngFile(const std::string& path, bool* prefetched, double* waitedMs);
    // Forgets a load in bands (its context is gone): pending, as before it began.
    void dropBands();
    // The end of a load: no longer pending, counted, reported.
    void finishedLoading(bool ok, bool prefetched, double waitedMs, double totalMs);
    void report(bool prefetched, int rows, double waitedMs, double totalMs) const;

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    uint32_t name_ = 0;
    std::string path_;
    bool pending_ = false;
    bool failed_ = false;
    bool linear_ = true;            // the filter, applied again when the pixels come back
    bool released_ = false;         // pending again after releaseStorage()
    std::unique_ptr<Bands> bands_;  // while loading in bands
    uint64_t lastUsedFrame_ = 0;
    uint64_t openScreenFrame_ = 0;
    static inline uint64_t s_frame = 1;
    static inline uint64_t s_returns = 0;
};

}  // namespace eng
