#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class SpriteFrame;
class Texture2D;

// Sprite frames by name, loaded from sheet files (see docs/formats.md, "Sprite
// sheets"). A frame name added twice keeps the newer frame. Process-wide
// singleton; main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads the sheet (resolved through the search paths) and its texture: the
    // sheet's metadata.textureFileName, looked up beside the sheet first, else the
    // sheet's name with ".png". Returns false, with one log line, for a missing or
    // damaged sheet or texture; frames from a partly damaged sheet are still added.
    bool addSpriteFramesWithFile(const std::string& sheetFile);
    // The same with the texture's pixels decoded later (TextureCache::Load::Deferred): for a
    // sheet the next screens need, so that loading it does not hold up the present frame.
    bool addSpriteFramesWithFileDeferred(const std::string& sheetFile);
    // The same with the texture given.
    bool addSpriteFramesWithFile(const std::string& sheetFile, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& sheetFile) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr, with one warning line, when the name is unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The same without the warning, for callers that have their own fallback.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    // The name the frame is cached under, "" when it is not cached (for messages: a linear scan).
    std::string findName(const SpriteFrame* frame) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& sheetFile);
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    bool addSheet(const std::string& sheetFile, Texture2D* texture, bool deferred);
    ~SpriteFrameCache();

    std::unordered_map<std::string, SpriteFrame*> frames_;
    // The frame names each loaded sheet added, by resolved sheet path.
    std::unordered_map<std::string, std::unordered_set<std::string>> sheets_;
};

}  // namespace eng
