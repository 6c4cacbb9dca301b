#include "render/ImagePrefetch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/Log.h"
#include "render/ResourcePath.h"

namespace eng {
namespace {

// A build without threads (the browser's) would wait for ever on a decode started "async": there
// the decode is deferred, and runs on the main thread when the picture is taken.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kDecodePolicy = std::launch::deferred;
constexpr bool kInline = true;
#else
constexpr std::launch kDecodePolicy = std::launch::async;
constexpr bool kInline = false;
#endif

// Bytes of decoded rows a worker keeps ready before it waits for the taker: two frames of uploads.
constexpr std::size_t kAheadBytes = 4u * 1024u * 1024u;
// Rows a band holds when a picture decoded whole is handed over.
constexpr int kWholeBandRows = 64;

}  // namespace

struct PictureBands::Shared {
    struct Band {
        std::vector<uint8_t> rows;
        int firstRow;
        int rowCount;
    };
    std::mutex mutex;
    std::condition_variable changed;
    int width = 0;
    int height = 0;
    bool sized = false;
    bool finished = false;  // the worker gives nothing more
    bool dropped = false;   // the taker wants nothing more
    std::deque<Band> bands;
    std::size_t queuedBytes = 0;
    std::string error;

    // The worker's side. False once the taker wants nothing more.
    bool begin(int w, int h) {
        std::lock_guard<std::mutex> lock(mutex);
        width = w;
        height = h;
        sized = true;
        changed.notify_all();
        return !dropped;
    }
    void push(const uint8_t* rows, int firstRow, int rowCount) {
        std::unique_lock<std::mutex> lock(mutex);
        const std::size_t bytes = static_cast<std::size_t>(width) * 4u * static_cast<std::size_t>(rowCount);
        changed.wait(lock, [&] {
            return dropped || kInline || queuedBytes == 0 || queuedBytes + bytes <= kAheadBytes;
        });
        if (dropped)
            return;
        bands.push_back({std::vector<uint8_t>(rows, rows + bytes), firstRow, rowCount});
        queuedBytes += bytes;
        changed.notify_all();
    }
    void finish(const std::string& why) {
        std::lock_guard<std::mutex> lock(mutex);
        error = why;
        finished = true;
        changed.notify_all();
    }
};

namespace {

// The worker: the file decoded band by band where it can be, else whole and then handed over in bands.
void decodeInBands(const std::string& path, PictureBands::Shared& shared) {
    std::string why;
    const Image::Stream streamed = Image::streamPngFile(
        path, Image::kMaxSide, [&shared](int w, int h) { return shared.begin(w, h); },
        [&shared](const uint8_t* rows, int firstRow, int count) { shared.push(rows, firstRow, count); },
        &why);
    if (streamed == Image::Stream::Unsuitable) {
        Image image;
        if (image.decodePngFile(path, Image::kMaxSide, &why) && shared.begin(image.width(), image.height())) {
            const std::size_t stride = static_cast<std::size_t>(image.width()) * 4u;
            for (int y = 0; y < image.height(); y += kWholeBandRows) {
                shared.push(image.data().data() + y * stride, y,
                            std::min(kWholeBandRows, image.height() - y));
            }
        }
    }
    shared.finish(why);
}

struct Decode {
    std::string path;  // lexically normal, so that two spellings of one file meet
    std::shared_ptr<PictureBands::Shared> shared;
    std::future<void> worker;
};

struct Prefetches {
    std::mutex mutex;
    std::vector<Decode> decodes;
};

Prefetches& prefetches() {
    static Prefetches p;
    return p;
}

std::string normal(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

}  // namespace

PictureBands::PictureBands(std::shared_ptr<Shared> shared, std::future<void> worker, bool inline_)
    : shared_(std::move(shared)), worker_(std::move(worker)) {
    // Without threads the whole decode runs here, on the taker's thread.
    if (inline_)
        worker_.wait();
}

PictureBands::~PictureBands() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->dropped = true;
        shared_->bands.clear();
        shared_->changed.notify_all();
    }
    // A deferred decode nobody read is not run just to be dropped.
    if (worker_.valid() && worker_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        worker_.wait();
}

bool PictureBands::size(int* width, int* height) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return shared_->sized || shared_->finished; });
    *width = shared_->width;
    *height = shared_->height;
    return shared_->sized;
}

bool PictureBands::next(std::vector<uint8_t>* rows, int* firstRow, int* rowCount) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return !shared_->bands.empty() || shared_->finished; });
    if (shared_->bands.empty())
        return false;
    Shared::Band& band = shared_->bands.front();
    *rows = std::move(band.rows);
    *firstRow = band.firstRow;
    *rowCount = band.rowCount;
    shared_->queuedBytes -= rows->size();
    shared_->bands.pop_front();
    shared_->changed.notify_all();
    return true;
}

const std::string& PictureBands::error() const {
    return shared_->error;
}

void ImagePrefetch::start(const std::string& file) {
    const std::string path = normal(detail::resolveResourcePath(file));
    Prefetches& p = prefetches();
    std::lock_guard<std::mutex> lock(p.mutex);
    for (const Decode& decode : p.decodes) {
        if (decode.path == path)
            return;
    }
    auto shared = std::make_shared<PictureBands::Shared>();
    try {
        // A failure is the taker's to report: it decodes again, and logs.
        std::future<void> worker =
            std::async(kDecodePolicy, [path, shared] { decodeInBands(path, *shared); });
        p.decodes.push_back({path, shared, std::move(worker)});
    } catch (const std::system_error& error) {
        // No thread to be had: the file is decoded when it is asked for, as without a prefetch.
        logWarning("ImagePrefetch: no worker thread for \"%s\" (%s)", path.c_str(), error.what());
    }
}

std::unique_ptr<PictureBands> ImagePrefetch::takeBands(const std::string& path) {
    Prefetches& p = prefetches();
    std::lock_guard<std::mutex> lock(p.mutex);
    const std::string wanted = normal(path);
    for (auto it = p.decodes.begin(); it != p.decodes.end(); ++it) {
        if (it->path == wanted) {
            auto bands =
                std::make_unique<PictureBands>(std::move(it->shared), std::move(it->worker), kInline);
            p.decodes.erase(it);
            return bands;
        }
    }
    return nullptr;
}

bool ImagePrefetch::take(const std::string& path, int maxSide, Image* image) {
    if (pendingCount() == 0)
        return false;
    std::unique_ptr<PictureBands> bands = takeBands(path);
    int width = 0;
    int height = 0;
    if (!bands || !bands->size(&width, &height) || width > maxSide || height > maxSide)
        return false;
    const std::size_t stride = static_cast<std::size_t>(width) * 4u;
    std::vector<uint8_t> pixels(stride * static_cast<std::size_t>(height));
    std::vector<uint8_t> rows;
    int firstRow = 0;
    int rowCount = 0;
    int received = 0;
    while (bands->next(&rows, &firstRow, &rowCount)) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(firstRow) * stride, rows.data(), rows.size());
        received += rowCount;
    }
    if (received != height)
        return false;
    *image = Image(width, height, std::move(pixels), true);
    return true;
}

std::vector<std::string> ImagePrefetch::dropAll() {
    std::vector<Decode> dropped;
    {
        std::lock_guard<std::mutex> lock(prefetches().mutex);
        dropped.swap(prefetches().decodes);
    }
    std::vector<std::string> paths;
    for (Decode& decode : dropped) {
        paths.push_back(decode.path);
        const PictureBands gone(std::move(decode.shared), std::move(decode.worker), false);
    }
    return paths;
}

int ImagePrefetch::pendingCount() {
    std::lock_guard<std::mutex> lock(prefetches().mutex);
    return static_cast<int>(prefetches().decodes.size());
}

}  // namespace eng
