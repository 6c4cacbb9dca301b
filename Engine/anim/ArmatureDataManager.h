#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "anim/ArmatureData.h"
#include "anim/ArmatureDataReader.h"

namespace eng {

// The registry of armature data by armature name, filled from armature files. Process-wide
// singleton; main thread only.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // Reads the file (through the search paths), adds its sheets to the sprite-frame cache and
    // registers its armatures. A file is read once: registering it again returns true at once.
    // False when the file is missing or unusable; then nothing of it is registered. Problems are
    // logged once each and appended to issues.
    bool addArmatureFileInfo(const std::string& file, std::vector<ArmatureIssue>* issues = nullptr);
    bool isFileRegistered(const std::string& file) const;
    // Registers already parsed data (tools, tests). An armature name taken by an earlier file keeps
    // the earlier data.
    void addArmatureData(const ArmatureData& data, const std::string& origin);
    // nullptr when no armature of that name is registered.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    // Forgets every file and armature; armatures alive keep their data.
    void removeAll();

private:
    ArmatureDataManager() = default;

    std::set<std::string> files_;
    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
};

}  // namespace eng
