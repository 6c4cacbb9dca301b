#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Texture2D;

// Textures by resolved file path. The cache holds one reference to each texture.
// A file that failed to load is remembered with its size and time, so asking again
// costs nothing (and logs nothing); a file that appears or changes later loads.
// Process-wide singleton; main thread only.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    enum class Load {
        Now,       // decoded before addImage returns
        Deferred,  // decoded when first drawn, or one a frame once the frame that asked is drawn
    };

    // Resolves the name through the file search paths and loads the PNG once.
    // nullptr, with one log line, for a missing or damaged file (with Deferred, a
    // damaged body is found later: the texture then draws nothing).
    Texture2D* addImage(const std::string& file, Load load = Load::Now);
    // The cached texture of a file name (resolved the same way), or nullptr.
    Texture2D* getTextureForKey(const std::string& file) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& file);
    // Releases textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();

private:
    TextureCache() = default;
    ~TextureCache();
    // The frame callback that finishes one deferred texture a frame.
    void finishNextDeferred();

    struct DeferredLoad {
        Texture2D* texture;     // holds a reference
        uint64_t askedInFrame;  // the director's count of drawn frames when it was asked for
    };

    std::unordered_map<std::string, Texture2D*> textures_;
    // Resolved path → a stamp of the file as it was when it failed.
    std::unordered_map<std::string, std::string> failed_;
    // Deferred textures still to decode, oldest first.
    std::vector<DeferredLoad> deferred_;
};

}  // namespace eng
