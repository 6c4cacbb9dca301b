#include <algorithm>

#include "Content.h"

namespace tools {

namespace {

bool hasEvent(const eng::MovementData& m, const std::string& name) {
    return std::any_of(m.events.begin(), m.events.end(),
                       [&](const eng::FrameEventData& e) { return e.name == name; });
}

// "animations": ids of Config/Ani.json the code plays, with the movement's name, whether it loops
// and the frame events the code waits for.
void applyAnimation(Content& content, const Json& a) {
    if (!a.IsObject() || !a.HasMember("id") || !a["id"].IsInt())
        return;
    const int id = a["id"].GetInt();
    auto rec = content.animations.find(id);
    if (rec == content.animations.end()) {
        content.need("Config/Ani.json", "animation " + std::to_string(id) + " not found");
        return;
    }
    const std::string where = "animation " + std::to_string(id);
    const AniRecord& r = rec->second;
    if (a.HasMember("movement") && a["movement"].IsString() && r.aniName != a["movement"].GetString())
        content.need("Config/Ani.json", where + ": movement is " + quote(r.aniName) + ", must be " +
                                            quote(a["movement"].GetString()));
    if (a.HasMember("movementPrefix") && a["movementPrefix"].IsString() &&
        !startsWith(r.aniName, a["movementPrefix"].GetString()))
        content.need("Config/Ani.json", where + ": movement " + quote(r.aniName) + " must start with " +
                                            quote(a["movementPrefix"].GetString()));
    const eng::ArmatureData* arm = content.findArmature(r.filePath, r.fileName);
    const eng::MovementData* mv = arm ? arm->movement(r.aniName) : nullptr;
    if (!mv)
        return;  // reported by the configuration checks
    if (a.HasMember("loop") && a["loop"].IsBool() && mv->loop != a["loop"].GetBool())
        content.need(r.filePath, where + ": movement " + quote(r.aniName) +
                                     (a["loop"].GetBool() ? " must loop" : " must end, not loop"));
    for (const std::string& e : stringsOf(a, "events"))
        if (!hasEvent(*mv, e))
            content.need(r.filePath,
                         where + ": movement " + quote(r.aniName) + " has no frame event " + quote(e));
}

// "armatures": armatures the code creates by name, with the movements and events it asks for.
void applyArmature(Content& content, const Json& a) {
    if (!a.IsObject() || !a.HasMember("file") || !a.HasMember("name") || !a["file"].IsString() ||
        !a["name"].IsString())
        return;
    const std::string file = a["file"].GetString(), name = a["name"].GetString();
    if (!content.armatures.count(content.resolve(file))) {
        if (content.resolve(file).empty())
            content.need(file, "file not found");
        return;
    }
    const eng::ArmatureData* arm = content.findArmature(file, name);
    if (!arm) {
        content.need(file, "armature " + quote(name) + " not found");
        return;
    }
    const auto& moves = arm->movements;
    for (const std::string& m : stringsOf(a, "movements"))
        if (!arm->movement(m))
            content.need(file, "armature " + quote(name) + " has no movement " + quote(m));
    for (const std::string& p : stringsOf(a, "movementPrefixes"))
        if (std::none_of(moves.begin(), moves.end(), [&](const auto& m) { return startsWith(m.name, p); }))
            content.need(file, "armature " + quote(name) + " has no movement starting with " + quote(p));
    for (const std::string& e : stringsOf(a, "events"))
        if (std::none_of(moves.begin(), moves.end(), [&](const auto& m) { return hasEvent(m, e); }))
            content.need(file, "armature " + quote(name) + " has no frame event " + quote(e));
}

}  // namespace

void applyAnimationRules(Content& content, const Json& table) {
    if (table.HasMember("animations") && table["animations"].IsArray())
        for (const auto& a : table["animations"].GetArray()) applyAnimation(content, a);
    if (table.HasMember("armatures") && table["armatures"].IsArray())
        for (const auto& a : table["armatures"].GetArray()) applyArmature(content, a);
}

}  // namespace tools
