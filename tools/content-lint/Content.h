#pragma once
// What the checks of content-lint share: the Resources folder, the files read so far (through the
// engine's own readers, so that the lint refuses exactly what the game refuses) and the report.
#include <rapidjson/document.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentLint.h"
#include "Files.h"
#include "anim/ArmatureData.h"
#include "core/Size.h"
#include "ui/LayoutReader.h"

namespace tools {

using Json = rapidjson::Value;

std::string quote(const std::string& s);
bool startsWith(const std::string& s, const std::string& head);
// Without exceptions: a name the system refuses (far too long, say) is simply no file.
bool isFile(const fs::path& path);
// The strings of an array member; other values are skipped.
std::vector<std::string> stringsOf(const Json& object, const char* key);
// Width and height from a PNG's header; false for anything that is no PNG.
bool pngSize(const fs::path& path, int& width, int& height);

struct Frame {
    std::string sheet;  // the sheet file that holds it
    eng::Size sourceSize;
};

// A record of Config/Ani.json: an animation the game plays by id.
struct AniRecord {
    std::string filePath, fileName, aniName;
};

// An ailment of a Config/MonsterN.json, kept for the rule tables' "reach" check.
struct Ailment {
    std::string file, at;
    int role, scene, type;
};

class Content {
public:
    explicit Content(const fs::path& root) : root_(root) {}

    const fs::path& root() const { return root_; }
    LintReport& report() { return report_; }

    // One line "<file>: <what>"; a line already reported is not repeated.
    void problem(const std::string& file, const std::string& what);
    // Problems of a rule table name it, so that a missing widget reads as what the screen needs,
    // not as a damaged layout. Tables marked pending report to the warnings instead.
    void need(const std::string& file, const std::string& what) {
        problem(file, what + " (needed by " + table_ + ")");
    }
    void beginTable(const std::string& table, bool pending);
    void endTable();

    // The file a name stands for, as the game finds it: the root, then UI/, Ani/, Config/.
    std::string resolve(const std::string& name) const;
    bool pictureExists(const std::string& name) const { return frames.count(name) || !resolve(name).empty(); }
    bool fileExists(const std::string& rel) const;
    // Files below folder with that extension, relative to the root, sorted.
    std::vector<std::string> filesIn(const std::string& folder, const std::string& extension) const;
    // The file's bytes; a file that cannot be read is reported and gives false.
    bool readText(const std::string& rel, std::string& text);
    bool loadJson(const std::string& rel, rapidjson::Document& doc);

    // Filled by the checks in the order ContentLint.cpp runs them.
    std::map<std::string, Frame> frames;                     // frame name -> where it is
    std::set<std::string> sheets;                            // readable sprite sheets
    std::map<std::string, eng::WidgetDesc> layouts;          // layout file name -> root widget
    std::map<std::string, eng::ArmatureFileData> armatures;  // armature file -> its data
    std::map<int, AniRecord> animations;                     // Config/Ani.json by id
    std::map<int, std::pair<int, int>> items;                // tool id -> (scene, monster type)
    std::set<int> roleIds;
    std::set<std::string> messages;                                    // text ids of Config/messageBox.json
    std::map<int, std::map<std::string, std::vector<int>>> roleTools;  // role -> list key -> tools
    std::vector<Ailment> ailments;

    const eng::ArmatureData* findArmature(const std::string& file, const std::string& name) const;

private:
    fs::path root_;
    LintReport report_;
    std::vector<std::string>* sink_ = &report_.problems;
    std::string table_;
};

// The checks, one file each. Each reads what the ones before it collected.
void checkSheets(Content& content);
void checkParticles(Content& content);
void checkLayouts(Content& content);
void checkArmatures(Content& content);
void checkSounds(Content& content);
void checkConfiguration(Content& content);
void applyRuleTables(Content& content, const fs::path& rulesDir);

// Parts of a rule table, beside the plain lists applyRuleTables handles itself.
void applyLayoutRules(Content& content, const Json& table);
void applyAnimationRules(Content& content, const Json& table);
void applyConfigRules(Content& content, const Json& rules);

}  // namespace tools
