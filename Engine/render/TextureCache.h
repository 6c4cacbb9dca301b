#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Texture2D;

// Textures by resolved file path. The cache holds one reference to each texture.
// A file that failed to load is remembered with its size and time, so asking again
// costs nothing (and logs nothing); a file that appears or changes later loads.
// Under a budget the decoded file textures are kept within a number of bytes: at
// the end of each frame the least recently drawn give their storage back (never
// one drawn in that frame or the one before), and are decoded again when next
// drawn. Process-wide singleton; main thread only.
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

    // The bytes of decoded file textures to keep between frames; 0 (the default) keeps all.
    void setResidentBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t getResidentBudget() const { return budget_; }
    // The bytes the cached textures hold on the GPU now.
    std::size_t getResidentBytes() const;
    // The safe point after a frame was drawn (the gl backend calls it, with no command list
    // open): releases textures over the budget, then starts the next frame's count.
    void endFrame();
    // Hands the heap's freed pages back to the system: after big blocks of pixels were freed,
    // which the allocator would otherwise keep mapped (worker threads' arenas included).
    static void returnFreedPages();

private:
    TextureCache() = default;
    ~TextureCache();
    // The frame callback that finishes one deferred texture a frame, while it fits the budget.
    void finishNextDeferred();
    bool fitsBudget(const Texture2D* texture) const;
    void releaseOverBudget();

    struct DeferredLoad {
        Texture2D* texture;     // holds a reference
        uint64_t askedInFrame;  // the director's count of drawn frames when it was asked for
    };

    std::unordered_map<std::string, Texture2D*> textures_;
    // Resolved path → a stamp of the file as it was when it failed.
    std::unordered_map<std::string, std::string> failed_;
    // Deferred textures still to decode, oldest first.
    std::vector<DeferredLoad> deferred_;
    std::size_t budget_ = 0;
};

}  // namespace eng
