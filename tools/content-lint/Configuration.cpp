#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "Content.h"

namespace tools {

namespace {

constexpr int kSoundCount = 57;

// Integer list written as "{a,b,c}", split on commas as the game does.
bool parseIntList(const std::string& text, std::vector<int>& out) {
    std::string body = text;
    if (!body.empty() && body.front() == '{')
        body.erase(0, 1);
    if (!body.empty() && body.back() == '}')
        body.pop_back();
    out.clear();
    size_t p = 0;
    while (p <= body.size()) {
        const size_t q = std::min(body.find(',', p), body.size());
        const std::string part = body.substr(p, q - p);
        if (part.find_first_not_of(" ") == std::string::npos) {
            if (!body.empty())
                return false;
        } else {
            char* end = nullptr;
            const long v = std::strtol(part.c_str(), &end, 10);
            while (end && *end == ' ') ++end;
            if (!end || *end != '\0')
                return false;
            out.push_back(static_cast<int>(v));
        }
        p = q + 1;
    }
    return true;
}

int intOf(const Json& o, const char* key) {
    return o.HasMember(key) && o[key].IsNumber() ? static_cast<int>(o[key].GetDouble()) : 0;
}

// The configuration files are arrays of records; each check reads the fields of one record.
class Records {
public:
    Records(Content& content, std::string file) : content_(content), file_(std::move(file)) {}

    // Calls fn(record, "[i]") for each object of the file; nothing when the file is not there.
    template <typename Fn>
    void forEach(Fn fn) {
        if (!content_.fileExists(file_))
            return;
        rapidjson::Document doc;
        if (!content_.loadJson(file_, doc))
            return;
        if (!doc.IsArray()) {
            problem("the root must be an array of records");
            return;
        }
        for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
            const std::string at = "[" + std::to_string(i) + "]";
            if (doc[i].IsObject())
                fn(doc[i], at);
            else
                problem(at + ": not an object");
        }
    }

    void problem(const std::string& what) { content_.problem(file_, what); }

    bool text(const std::string& at, const Json& o, const char* key, std::string& out) {
        if (!o.HasMember(key) || !o[key].IsString()) {
            problem(at + "." + key + ": missing (a text is required)");
            return false;
        }
        out = o[key].GetString();
        return true;
    }

    // A picture by name; "NA" stands for none where naAllowed.
    void picture(const std::string& at, const Json& o, const char* key, bool naAllowed) {
        std::string p;
        if (!text(at, o, key, p) || (naAllowed && p == "NA"))
            return;
        if (!content_.pictureExists(p))
            problem(at + "." + key + ": picture " + quote(p) + " not found");
    }

    bool intList(const std::string& at, const Json& o, const char* key, std::vector<int>& out) {
        std::string t;
        if (!text(at, o, key, t))
            return false;
        if (!parseIntList(t, out)) {
            problem(at + "." + key + ": " + quote(t) + " is not a list like \"{1,2,3}\"");
            return false;
        }
        return true;
    }

    // 0 plays nothing.
    void animationId(const std::string& at, int id) {
        if (id != 0 && !content_.animations.count(id))
            problem(at + ": animation " + std::to_string(id) + " not in Config/Ani.json");
    }

private:
    Content& content_;
    std::string file_;
};

void checkAnimations(Content& content) {
    Records ani(content, "Config/Ani.json");
    ani.forEach([&](const Json& o, const std::string& at) {
        const int id = intOf(o, "ID");
        AniRecord r;
        if (!ani.text(at, o, "FilePath", r.filePath) | !ani.text(at, o, "FileName", r.fileName) |
            !ani.text(at, o, "AniName", r.aniName))
            return;
        if (!content.animations.emplace(id, r).second) {
            ani.problem(at + ": ID " + std::to_string(id) + " used twice");
            return;
        }
        if (!content.armatures.count(content.resolve(r.filePath))) {
            ani.problem(at + ".FilePath: armature file " + quote(r.filePath) + " not found");
            return;
        }
        const eng::ArmatureData* arm = content.findArmature(r.filePath, r.fileName);
        if (!arm)
            ani.problem(at + ".FileName: armature " + quote(r.fileName) + " not in " + r.filePath);
        else if (!arm->movement(r.aniName))
            ani.problem(at + ".AniName: movement " + quote(r.aniName) + " not in armature " + r.fileName);
    });
}

void checkItems(Content& content) {
    Records items(content, "Config/Item.json");
    items.forEach([&](const Json& o, const std::string& at) {
        const int id = intOf(o, "ID");
        if (content.items.count(id)) {
            items.problem(at + ": ID " + std::to_string(id) + " used twice");
            return;
        }
        content.items[id] = {intOf(o, "scene"), intOf(o, "MonsterTpye")};
        items.picture(at, o, "Image", false);
        items.picture(at, o, "Tips", true);
        items.picture(at, o, "ProgressTips", true);
        std::vector<int> list;
        if (items.intList(at, o, "SoundID", list))
            for (int s : list)
                if (s < -1 || s >= kSoundCount)
                    items.problem(at + ".SoundID: sound " + std::to_string(s) + " does not exist");
        if (items.intList(at, o, "AniID", list))
            for (int a : list) items.animationId(at + ".AniID", a);
    });
}

void checkRoles(Content& content) {
    Records roles(content, "Config/Role.json");
    roles.forEach([&](const Json& o, const std::string& at) {
        const int id = intOf(o, "ID");
        if (!content.roleIds.insert(id).second) {
            roles.problem(at + ": ID " + std::to_string(id) + " used twice");
            return;
        }
        for (const char* key : {"CheckImg", "unCheckImg", "clothesImg", "underwearImg", "clothesYinImg",
                                "underwearYinImg", "completeImg"})
            roles.picture(at, o, key, false);
        std::vector<int> list;
        if (roles.intList(at, o, "Ani", list)) {
            if (list.size() != 5)
                roles.problem(at + ".Ani: needs 5 expressions, has " + std::to_string(list.size()));
            for (int a : list) roles.animationId(at + ".Ani", a);
        }
        for (const char* key : {"ItemID", "ItemID_Neike", "ItemID_Heci"}) {
            if (!roles.intList(at, o, key, list))
                continue;
            content.roleTools[id][key] = list;
            if (content.items.empty())
                continue;
            for (int item : list)
                if (!content.items.count(item))
                    roles.problem(at + "." + key + ": tool " + std::to_string(item) +
                                  " not in Config/Item.json");
        }
    });
}

// The role of "Config/Monster<role>.json", or -1 for any other file.
int ailmentFileRole(const std::string& file) {
    const std::string stem = fs::path(file).stem().string(), head = "Monster";
    const std::string digits = stem.substr(std::min(stem.size(), head.size()));
    if (!startsWith(stem, head) || digits.empty() || digits.size() > 3 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(digits);
}

void checkAilments(Content& content) {
    for (const std::string& file : content.filesIn("Config", ".json")) {
        const int role = ailmentFileRole(file);
        if (role < 0)
            continue;
        Records ailments(content, file);
        std::set<std::tuple<int, int, int>> seen;
        ailments.forEach([&](const Json& o, const std::string& at) {
            const int scene = intOf(o, "SceneID"), type = intOf(o, "Type"), id = intOf(o, "ID");
            std::string pic;
            // "null": an ailment without a picture (an armature or a hit area only).
            if (ailments.text(at, o, "Picture", pic) && pic != "null" && !content.frames.count(pic))
                ailments.problem(at + ".Picture: sprite frame " + quote(pic) + " not found");
            ailments.animationId(at + ".AniID", intOf(o, "AniID"));
            if (!seen.insert({scene, type, id}).second)
                ailments.problem(at + ": ailment ID " + std::to_string(id) + " used twice in scene " +
                                 std::to_string(scene) + ", type " + std::to_string(type));
            if (content.items.empty())
                return;
            // The screens hand an ailment to the tool whose id is its type.
            auto tool = content.items.find(type);
            if (tool == content.items.end() || tool->second.second != type) {
                ailments.problem(at + ".Type: no tool treats type " + std::to_string(type));
                return;
            }
            content.ailments.push_back({file, at, role, scene, type});
        });
    }
}

void checkMessages(Content& content) {
    const std::string file = "Config/messageBox.json";
    rapidjson::Document doc;
    if (!content.fileExists(file) || !content.loadJson(file, doc))
        return;
    if (!doc.IsObject()) {
        content.problem(file, "the root must be an object of texts");
        return;
    }
    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
        if (m->value.IsString())
            content.messages.insert(m->name.GetString());
        else
            content.problem(file, quote(m->name.GetString()) + ": a text must be a string");
    }
}

void checkGather(Content& content) {
    Records gather(content, "Config/gather.json");
    gather.forEach([&](const Json& o, const std::string& at) {
        std::string sheet;
        if (gather.text(at, o, "File", sheet) && !content.sheets.count(content.resolve(sheet)))
            gather.problem(at + ".File: sprite sheet " + quote(sheet) + " not found");
    });
}

}  // namespace

// Animations before the records that name them, tools before the roles and ailments that use them.
void checkConfiguration(Content& content) {
    checkAnimations(content);
    checkItems(content);
    checkRoles(content);
    checkAilments(content);
    checkMessages(content);
    checkGather(content);
}

}  // namespace tools
