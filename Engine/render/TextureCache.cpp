#include "render/TextureCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/Director.h"
#include "core/Scheduler.h"
#include "render/ResourcePath.h"
#include "render/Texture2D.h"

namespace eng {
namespace {
TextureCache* g_instance = nullptr;

// Identifies a file's present state; "" when there is no such file.
std::string fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::string();
    return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!g_instance)
        g_instance = new TextureCache();
    return g_instance;
}

void TextureCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

constexpr const char* kDeferredKey = "texture-cache-deferred";

// Frames between the start of a band load's decode and its first upload: about what the largest
// page takes to decode on a worker at 60 frames a second, so that on a device the upload seldom
// waits for it.
constexpr uint64_t kDecodeLeadFrames = 3;
// Bytes of the pictures whose decodes run at once, at most (the first one always starts): each
// worker keeps only a few bands ready, but that many threads decode side by side.
constexpr std::size_t kDecodeAheadBytes = 24u * 1024u * 1024u;

std::size_t decodedBytes(const Texture2D* texture) {
    return static_cast<std::size_t>(texture->getPixelsWide()) *
           static_cast<std::size_t>(texture->getPixelsHigh()) * 4u;
}

TextureCache::~TextureCache() {
    if (Director* director = Director::existingInstance()) {
        director->getScheduler()->unschedule(kDeferredKey, this);
    }
    for (const DeferredLoad& load : deferred_) load.texture->release();
    removeAllTextures();
}

bool TextureCache::loadInBands(Texture2D* texture) {
    if (texture == nullptr || !texture->isPending() || texture->isLoadingInBands())
        return false;
    texture->retain();
    bandLoads_.push_back({texture, 0});
    startBandDecodes();
    return true;
}

void TextureCache::startBandDecodes() {
    std::size_t held = 0;
    for (BandLoad& load : bandLoads_) {
        const std::size_t bytes = decodedBytes(load.texture);
        if (load.firstUploadFrame == 0) {
            if (held != 0 && held + bytes > kDecodeAheadBytes)
                return;
            // One whose decode cannot start (a build without a context) is left to its first draw.
            load.firstUploadFrame = Texture2D::currentFrame() + kDecodeLeadFrames;
            load.texture->beginBands();
        }
        held += bytes;
    }
}

void TextureCache::uploadBands(bool mayAllocate) {
    // A page's storage is made once its decode has started, one a frame, in a frame that sends
    // nothing else: each of those steps costs a frame's share on its own. Not in the frame that
    // asked for it either, which built the screen that draws it.
    const BandLoad* unallocated = nextStorage();
    if (mayAllocate && unallocated != nullptr && roomForStorage(*unallocated)) {
        unallocated->texture->allocateBandStorage();
    } else {
        const uint64_t frame = Texture2D::currentFrame();
        std::size_t budget = uploadBudget_;
        for (BandLoad& load : bandLoads_) {
            if (budget == 0 || load.firstUploadFrame == 0 || load.firstUploadFrame > frame ||
                !load.texture->hasBandStorage())
                break;
            const std::size_t sent = load.texture->uploadBands(budget);
            budget -= std::min(budget, sent);
        }
    }
    // Finished, or finished by a draw.
    auto done = std::remove_if(bandLoads_.begin(), bandLoads_.end(), [](const BandLoad& load) {
        if (load.firstUploadFrame != 0 && load.texture->isLoadingInBands())
            return false;
        if (load.firstUploadFrame == 0 && load.texture->isPending())
            return false;
        load.texture->release();
        return true;
    });
    bandLoads_.erase(done, bandLoads_.end());
    startBandDecodes();
}

bool TextureCache::roomForStorage(const BandLoad& load) const {
    // Its bands due, it is made over the budget, as a frame that draws more than the budget keeps it.
    return budget_ == 0 || getResidentBytes() + decodedBytes(load.texture) <= budget_ ||
           load.firstUploadFrame <= Texture2D::currentFrame();
}

const TextureCache::BandLoad* TextureCache::nextStorage() const {
    const uint64_t frame = Texture2D::currentFrame();
    for (const BandLoad& load : bandLoads_) {
        if (load.firstUploadFrame != 0 && load.firstUploadFrame < frame + kDecodeLeadFrames &&
            load.texture->isLoadingInBands() && !load.texture->hasBandStorage())
            return &load;
    }
    return nullptr;
}

void TextureCache::dropBandLoads() {
    for (const BandLoad& load : bandLoads_) {
        load.texture->dropBands();
        load.texture->release();
    }
    bandLoads_.clear();
}

void TextureCache::finishNextDeferred() {
    // What a frame asked for waits until that frame is drawn: the scheduler runs before the frame
    // is drawn, and a screen that defers a picture must show without waiting for it.
    const uint64_t drawnFrames = Director::getInstance()->getTotalFrames();
    // Two pictures loading in bands at a time from here (one decodes while the other uploads): the
    // rest wait rather than pile up decoded.
    if (bandLoads_.size() >= 2)
        return;
    // Textures a draw already finished are passed over, and so are those that would not fit
    // the budget: they are decoded when drawn.
    while (!deferred_.empty() && deferred_.front().askedInFrame < drawnFrames) {
        Texture2D* texture = deferred_.front().texture;
        deferred_.erase(deferred_.begin());
        const bool decode = texture->isPending() && fitsBudget(texture);
        if (decode && !loadInBands(texture))
            texture->finishLoading();
        texture->release();
        if (decode)
            break;
    }
    if (deferred_.empty()) {
        Director::getInstance()->getScheduler()->unschedule(kDeferredKey, this);
    }
}

Texture2D* TextureCache::addImage(const std::string& file, Load load) {
    const std::string path = detail::resolveResourcePath(file);
    auto found = textures_.find(path);
    if (found != textures_.end())
        return found->second;
    const std::string stamp = fileStamp(path);
    auto failed = failed_.find(path);
    if (failed != failed_.end() && failed->second == stamp)
        return nullptr;
    Texture2D* texture =
        load == Load::Deferred ? Texture2D::createDeferred(path) : Texture2D::createWithPngFile(path);
    if (!texture) {
        failed_[path] = stamp;
        return nullptr;
    }
    failed_.erase(path);
    if (texture->isPending()) {
        texture->retain();
        Director* director = Director::getInstance();
        deferred_.push_back({texture, director->getTotalFrames()});
        director->getScheduler()->schedule([this](float) { finishNextDeferred(); }, this, 0.0f, false,
                                           kDeferredKey);
    }
    texture->retain();
    textures_[path] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto found = textures_.find(detail::resolveResourcePath(file));
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& file) {
    auto found = textures_.find(detail::resolveResourcePath(file));
    if (found == textures_.end())
        return;
    found->second->release();
    textures_.erase(found);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t TextureCache::getResidentBytes() const {
    std::size_t bytes = 0;
    for (const auto& entry : textures_) bytes += entry.second->getResidentBytes();
    return bytes;
}

bool TextureCache::fitsBudget(const Texture2D* texture) const {
    if (budget_ == 0)
        return true;
    // A file decodes to RGBA.
    const std::size_t bytes = static_cast<std::size_t>(texture->getPixelsWide()) *
                              static_cast<std::size_t>(texture->getPixelsHigh()) * 4;
    std::size_t loading = 0;
    for (const BandLoad& load : bandLoads_)
        loading += load.texture->getName() == 0 ? decodedBytes(load.texture) : 0;
    return getResidentBytes() + loading + bytes <= budget_;
}

void TextureCache::endFrame() {
    // Storage is given back before any is made: a frame that gave some back (the driver unmapping
    // it, the heap trimmed) makes none.
    const bool released = budget_ != 0 && releaseOverBudget();
    if (!bandLoads_.empty())
        uploadBands(!released);
    ++Texture2D::s_frame;
}

bool TextureCache::releaseOverBudget() {
    // Room is made for the storage the next frame makes too, so that making it never passes the
    // budget for a frame.
    const BandLoad* next = nextStorage();
    std::size_t resident = getResidentBytes() + (next != nullptr ? decodedBytes(next->texture) : 0);
    if (resident <= budget_)
        return false;
    // What was drawn in this frame or the one before is on the screen, or about to be again.
    const uint64_t frame = Texture2D::currentFrame();
    std::vector<Texture2D*> idle;
    for (const auto& entry : textures_) {
        Texture2D* texture = entry.second;
        if (texture->canReleaseStorage() && texture->getLastUsedFrame() + 1 < frame)
            idle.push_back(texture);
    }
    // The pictures of the open screens go last: one of them would come back on this screen.
    std::sort(idle.begin(), idle.end(), [](const Texture2D* a, const Texture2D* b) {
        if (a->isOnOpenScreen() != b->isOnOpenScreen())
            return b->isOnOpenScreen();
        if (a->getLastUsedFrame() != b->getLastUsedFrame())
            return a->getLastUsedFrame() < b->getLastUsedFrame();
        return a->getPath() < b->getPath();
    });
    bool released = false;
    for (Texture2D* texture : idle) {
        if (resident <= budget_)
            break;
        resident -= texture->getResidentBytes();
        released = texture->releaseStorage() || released;
    }
    if (released)
        returnFreedPages();
    return released;
}

void TextureCache::returnFreedPages() {
#if defined(__GLIBC__)
    // The driver's copies of the pixels were large heap blocks, often in the middle of the heap
    // where the allocator keeps freed pages mapped: hand them back, or the process stays as big.
    malloc_trim(0);
#endif
}

void TextureCache::removeAllTextures() {
    dropBandLoads();
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
}

}  // namespace eng
