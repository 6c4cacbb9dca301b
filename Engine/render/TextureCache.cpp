#include "render/TextureCache.h"

#include <sys/stat.h>

#include <string>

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
    if (::stat(path.c_str(), &st) != 0) return std::string();
    return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!g_instance) g_instance = new TextureCache();
    return g_instance;
}

void TextureCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

constexpr const char* kDeferredKey = "texture-cache-deferred";

TextureCache::~TextureCache() {
    if (Director* director = Director::existingInstance()) {
        director->getScheduler()->unschedule(kDeferredKey, this);
    }
    for (const DeferredLoad& load : deferred_) load.texture->release();
    removeAllTextures();
}

void TextureCache::finishNextDeferred() {
    // What a frame asked for waits until that frame is drawn: the scheduler runs before the frame
    // is drawn, and a screen that defers a picture must show without waiting for it.
    const uint64_t drawnFrames = Director::getInstance()->getTotalFrames();
    // Textures a draw already finished are passed over.
    while (!deferred_.empty() && deferred_.front().askedInFrame < drawnFrames) {
        Texture2D* texture = deferred_.front().texture;
        deferred_.erase(deferred_.begin());
        const bool pending = texture->isPending();
        if (pending) texture->finishLoading();
        texture->release();
        if (pending) break;
    }
    if (deferred_.empty()) {
        Director::getInstance()->getScheduler()->unschedule(kDeferredKey, this);
    }
}

Texture2D* TextureCache::addImage(const std::string& file, Load load) {
    const std::string path = detail::resolveResourcePath(file);
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;
    const std::string stamp = fileStamp(path);
    auto failed = failed_.find(path);
    if (failed != failed_.end() && failed->second == stamp) return nullptr;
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
    if (found == textures_.end()) return;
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

void TextureCache::removeAllTextures() {
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
}

}  // namespace eng
