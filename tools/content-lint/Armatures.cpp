#include "Content.h"
#include "anim/ArmatureDataReader.h"

namespace tools {

namespace {

void report(Content& content, const std::string& rel, const std::vector<eng::ArmatureIssue>& issues) {
    for (const eng::ArmatureIssue& issue : issues) content.problem(rel, issue.path + ": " + issue.message);
}

// What an armature file asks of the others: its sheets, the frames it shows, names no other file
// has taken.
void checkReferences(Content& content, const std::string& rel, const eng::ArmatureFileData& data,
                     std::map<std::string, std::string>& owners) {
    for (size_t i = 0; i < data.sheets.size(); ++i)
        if (!content.sheets.count(content.resolve(data.sheets[i])))
            content.problem(rel, "sheets[" + std::to_string(i) + "]: sprite sheet " + quote(data.sheets[i]) +
                                     " not found");
    for (const eng::ArmatureData& armature : data.armatures) {
        auto [owner, fresh] = owners.emplace(armature.name, rel);
        if (!fresh)
            content.problem(rel, "armature " + quote(armature.name) + " is also in " + owner->second);
        report(content, rel, eng::findMissingFrames(armature, [&](const std::string& frame) {
                   return content.frames.count(frame) > 0;
               }));
    }
}

}  // namespace

void checkArmatures(Content& content) {
    std::map<std::string, std::string> owners;  // armature name -> file
    for (const std::string& rel : content.filesIn("Ani", ".json")) {
        std::string text;
        if (!content.readText(rel, text))
            continue;
        std::vector<eng::ArmatureIssue> issues;
        eng::ArmatureFileData data;
        const bool usable = eng::ArmatureDataReader::parse(text, rel, data, &issues);
        report(content, rel, issues);
        if (!usable)
            continue;
        checkReferences(content, rel, data, owners);
        content.armatures[rel] = std::move(data);
    }
}

}  // namespace tools
