#include "anim/ArmatureDataManager.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/SpriteFrameCache.h"

namespace eng {
namespace {

ArmatureDataManager* instance = nullptr;

// Pictures are looked up when bones show them; a name the sheets lack is a content fault, reported
// once here rather than every time an armature is made.
void reportMissingFrames(const ArmatureData& armature, const std::string& file,
                         std::vector<ArmatureIssue>* issues) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    const auto missing = findMissingFrames(
        armature, [&](const std::string& frame) { return frames->findSpriteFrame(frame) != nullptr; });
    for (const ArmatureIssue& issue : missing) {
        logWarning("%s: %s: %s", file.c_str(), issue.path.c_str(), issue.message.c_str());
        if (issues) {
            issues->push_back(issue);
        }
    }
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!instance) {
        instance = new ArmatureDataManager();
    }
    return instance;
}

void ArmatureDataManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file, std::vector<ArmatureIssue>* issues) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    // The resolved path is the key, so two spellings that resolve to one path count as one file.
    if (files_.count(path)) {
        return true;
    }
    if (!files->isFileExist(path)) {
        logError("%s: $: armature file not found", file.c_str());
        if (issues) {
            issues->push_back({ArmatureError::FileNotFound, "$", "armature file not found"});
        }
        return false;
    }
    ArmatureFileData data;
    if (!ArmatureDataReader::parse(files->getStringFromFile(path), file, data, issues)) {
        return false;
    }
    // Recorded only after a successful parse, so a file that failed can be tried again.
    files_.insert(path);
    // The sheets must be in the cache before reportMissingFrames looks there, or their own
    // pictures would be reported as missing.
    for (const std::string& sheet : data.sheets) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    for (const ArmatureData& armature : data.armatures) {
        reportMissingFrames(armature, file, issues);
        addArmatureData(armature, file);
    }
    return true;
}

bool ArmatureDataManager::isFileRegistered(const std::string& file) const {
    return files_.count(FileUtils::getInstance()->fullPathForFilename(file)) > 0;
}

void ArmatureDataManager::addArmatureData(const ArmatureData& data, const std::string& origin) {
    if (armatures_.count(data.name)) {
        logWarning("%s: armature \"%s\" is already registered; the first one stays", origin.c_str(),
                   data.name.c_str());
        return;
    }
    // Stores a shared, constant copy: a caller that holds the pointer keeps the data alive after
    // removeAll.
    armatures_.emplace(data.name, std::make_shared<const ArmatureData>(data));
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

// Both containers are cleared together; if files_ kept its paths, adding a file again would return
// true without bringing its armatures back. Sheets already loaded stay in the sprite-frame cache.
void ArmatureDataManager::removeAll() {
    files_.clear();
    armatures_.clear();
}

}  // namespace eng
