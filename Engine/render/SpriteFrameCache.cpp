#include "render/SpriteFrameCache.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/ResourcePath.h"
#include "render/SpriteFrame.h"
#include "render/SpriteSheetParser.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {
namespace {

SpriteFrameCache* g_instance = nullptr;

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // The slash stays on the folder so that a file name can be appended directly; a path without
    // one gives "", which leaves the file name as it is.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot counts as an extension only after the last slash: "ui.v2/hero" becomes
    // "ui.v2/hero.png", while "ui/hero.plist" becomes "ui/hero.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

// The sheet's texture: beside the sheet first, then through the search paths.
std::string texturePathFor(const std::string& sheetPath, const SpriteSheet& sheet) {
    if (sheet.textureFileName.empty())
        return withPngExtension(sheetPath);
    if (FileUtils::isAbsolutePath(sheet.textureFileName))
        return sheet.textureFileName;
    const std::string beside = folderOf(sheetPath) + sheet.textureFileName;
    if (FileUtils::getInstance()->isFileExist(beside))
        return beside;
    return detail::resolveResourcePath(sheet.textureFileName);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_instance)
        g_instance = new SpriteFrameCache();
    return g_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile) {
    return addSheet(sheetFile, nullptr, false);
}

bool SpriteFrameCache::addSpriteFramesWithFileDeferred(const std::string& sheetFile) {
    return addSheet(sheetFile, nullptr, true);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile, Texture2D* texture) {
    return addSheet(sheetFile, texture, false);
}

bool SpriteFrameCache::addSheet(const std::string& sheetFile, Texture2D* texture, bool deferred) {
    const std::string path = detail::resolveResourcePath(sheetFile);
    if (sheets_.count(path))
        return true;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        logError("SpriteFrameCache: sheet \"%s\" not found", sheetFile.c_str());
        return false;
    }
    const SpriteSheet sheet = parseSpriteSheet(files->getStringFromFile(path), sheetFile);
    if (sheet.error != SheetError::None && sheet.error != SheetError::BadFrame)
        return false;
    if (!texture) {
        texture = TextureCache::getInstance()->addImage(
            texturePathFor(path, sheet), deferred ? TextureCache::Load::Deferred : TextureCache::Load::Now);
        if (!texture) {
            logError("SpriteFrameCache: sheet \"%s\" has no usable texture", sheetFile.c_str());
            return false;
        }
    }
    auto& names = sheets_[path];
    for (const SheetFrame& entry : sheet.frames) {
        SpriteFrame* frame =
            SpriteFrame::create(texture, entry.rect, entry.rotated, entry.offset, entry.sourceSize);
        if (frame)
            frame->setOpaque(entry.opaque);
        addSpriteFrame(frame, entry.name);
        names.insert(entry.name);
    }
    return sheet.error == SheetError::None;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& sheetFile) const {
    return sheets_.count(detail::resolveResourcePath(sheetFile)) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    frame->retain();
    auto found = frames_.find(name);
    if (found != frames_.end()) {
        found->second->release();
        found->second = frame;
    } else {
        frames_.emplace(name, frame);
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame)
        logWarning("SpriteFrameCache: no frame named \"%s\"", name.c_str());
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second;
}

std::string SpriteFrameCache::findName(const SpriteFrame* frame) const {
    // A frame cached under several names yields whichever the unordered map reaches first.
    for (const auto& entry : frames_) {
        if (entry.second == frame)
            return entry.first;
    }
    return "";
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found == frames_.end())
        return;
    found->second->release();
    frames_.erase(found);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetFile) {
    auto sheet = sheets_.find(detail::resolveResourcePath(sheetFile));
    if (sheet == sheets_.end())
        return;
    for (const std::string& name : sheet->second) removeSpriteFrameByName(name);
    sheets_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : frames_) entry.second->release();
    frames_.clear();
    sheets_.clear();
}

}  // namespace eng
