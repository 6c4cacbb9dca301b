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
// one drawn in that frame or the one before; those marked as on an open screen
// last), and are decoded again when next drawn. Process-wide singleton; main thread only.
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
    // Loads a pending file texture in bands, as a screen about to show it asks: its picture decodes
    // on a worker (a few at once, within a cap on the bytes held decoded), its empty storage is made
    // at the end of a frame of its own, and from a few frames later the end of each frame sends the
    // textures so loading to the GPU, oldest first, within the upload budget. The frame counts depend only on
    // the pictures' sizes, never on the machine's speed: a screen that waits until none of its pictures is
    // pending shows at the same frame on any machine. False when there is nothing to load (see
    // Texture2D::beginBands).
    bool loadInBands(Texture2D* texture);
    // Bytes sent to the GPU at the end of each frame for the textures loading in bands.
    void setUploadBudget(std::size_t bytesPerFrame) { uploadBudget_ = bytesPerFrame; }
    std::size_t getUploadBudget() const { return uploadBudget_; }
    // True when the texture's pixels would fit the budget beside what is resident and loading.
    bool fitsBudget(const Texture2D* texture) const;
    // How many textures are loading in bands.
    std::size_t getBandLoadCount() const { return bandLoads_.size(); }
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
    // True when some storage was given back.
    bool releaseOverBudget();
    struct BandLoad;
    // The band load whose texture's empty storage is made next, or nullptr.
    const BandLoad* nextStorage() const;
    // True when its storage fits the budget beside what is resident, or its bands are due.
    bool roomForStorage(const BandLoad& load) const;
    // Starts the decodes of the band loads within the cap.
    void startBandDecodes();
    // This frame's step of the band loads: one page's empty storage made, when `mayAllocate` and
    // one needs it, else bands sent within the upload budget; then the decodes that may start.
    void uploadBands(bool mayAllocate);
    void dropBandLoads();

    struct BandLoad {
        Texture2D* texture;         // holds a reference
        uint64_t firstUploadFrame;  // 0 until its decode starts
    };

    struct DeferredLoad {
        Texture2D* texture;     // holds a reference
        uint64_t askedInFrame;  // the director's count of drawn frames when it was asked for
    };

    std::unordered_map<std::string, Texture2D*> textures_;
    // Resolved path → a stamp of the file as it was when it failed.
    std::unordered_map<std::string, std::string> failed_;
    // Deferred textures still to decode, oldest first.
    std::vector<DeferredLoad> deferred_;
    // Textures loading in bands, oldest first.
    std::vector<BandLoad> bandLoads_;
    std::size_t budget_ = 0;
    std::size_t uploadBudget_ = 2u * 1024u * 1024u;
};

}  // namespace eng
