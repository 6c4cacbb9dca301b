#include "render/ImagePrefetch.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "render/ResourcePath.h"

namespace eng {
namespace {

// A build without threads (the browser's) would wait for ever on a decode started "async": there
// the decode is deferred, and runs on the main thread when the picture is taken.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kDecodePolicy = std::launch::deferred;
#else
constexpr std::launch kDecodePolicy = std::launch::async;
#endif

struct Decode {
    std::string path;            // lexically normal, so that two spellings of one file meet
    std::future<Image> picture;  // an empty picture when the file did not decode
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

void ImagePrefetch::start(const std::string& file) {
    const std::string path = normal(detail::resolveResourcePath(file));
    Prefetches& p = prefetches();
    std::lock_guard<std::mutex> lock(p.mutex);
    for (const Decode& decode : p.decodes) {
        if (decode.path == path)
            return;
    }
    auto decode = [path] {
        // A failure is the taker's to report: it decodes again, and logs.
        Image image;
        std::string ignored;
        image.decodePngFile(path, Image::kMaxSide, &ignored);
        return image;
    };
    try {
        p.decodes.push_back({path, std::async(kDecodePolicy, decode)});
    } catch (const std::system_error& error) {
        // No thread to be had: the file is decoded when it is asked for, as without a prefetch.
        logWarning("ImagePrefetch: no worker thread for \"%s\" (%s)", path.c_str(), error.what());
    }
}

bool ImagePrefetch::take(const std::string& path, int maxSide, Image* image) {
    Prefetches& p = prefetches();
    std::future<Image> picture;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.decodes.empty())
            return false;
        const std::string wanted = normal(path);
        for (auto it = p.decodes.begin(); it != p.decodes.end(); ++it) {
            if (it->path == wanted) {
                picture = std::move(it->picture);
                p.decodes.erase(it);
                break;
            }
        }
    }
    if (!picture.valid())
        return false;
    Image decoded = picture.get();
    if (decoded.empty() || decoded.width() > maxSide || decoded.height() > maxSide)
        return false;
    *image = std::move(decoded);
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
        // A deferred decode nobody took is not run just to be dropped.
        if (decode.picture.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            decode.picture.wait();
        paths.push_back(decode.path);
    }
    return paths;
}

int ImagePrefetch::pendingCount() {
    std::lock_guard<std::mutex> lock(prefetches().mutex);
    return static_cast<int>(prefetches().decodes.size());
}

}  // namespace eng
