#include <algorithm>
#include <cstdint>

#include "Content.h"

namespace tools {

namespace {

// The tools a screen puts in play: its fixed `tools` (devices, a second tray) and the first
// `count` of the role's `roleList`. Sets `list` to the role list's name.
std::vector<int> toolsInPlay(const Content& content, const Json& r, int role, std::string& list) {
    std::vector<int> tools;
    if (r.HasMember("tools") && r["tools"].IsArray())
        for (const auto& t : r["tools"].GetArray())
            if (t.IsInt())
                tools.push_back(t.GetInt());
    if (!r.HasMember("roleList") || !r["roleList"].IsString())
        return tools;
    list = r["roleList"].GetString();
    const size_t count = r.HasMember("count") && r["count"].IsUint() ? r["count"].GetUint() : SIZE_MAX;
    auto lists = content.roleTools.find(role);
    if (lists != content.roleTools.end() && lists->second.count(list)) {
        const auto& tray = lists->second.at(list);
        tools.insert(tools.end(), tray.begin(),
                     tray.begin() + static_cast<long>(std::min(count, tray.size())));
    }
    return tools;
}

// "reach": per ailment scene, the tools that screen puts in play. An ailment whose tool is not
// among them can never be treated.
void applyReach(Content& content, const Json& reach) {
    for (const Ailment& a : content.ailments) {
        auto rule = reach.FindMember(std::to_string(a.scene).c_str());
        if (rule == reach.MemberEnd() || !rule->value.IsObject())
            continue;
        std::string list;
        const std::vector<int> tools = toolsInPlay(content, rule->value, a.role, list);
        if (std::find(tools.begin(), tools.end(), a.type) == tools.end())
            content.need(a.file, a.at + ".Type: tool " + std::to_string(a.type) +
                                     " is not in play in scene " + std::to_string(a.scene) + " for role " +
                                     std::to_string(a.role) +
                                     (list.empty() ? "" : " (" + list + " and the screen's own tools)"));
    }
}

// An id range [lo, hi] of which every id must be in ids.
template <typename Ids>
void applyRange(Content& content, const Json& c, const char* key, const std::string& file, const Ids& ids) {
    if (!c.HasMember(key) || !c[key].IsArray() || c[key].Size() != 2 || !c[key][0].IsInt() ||
        !c[key][1].IsInt())
        return;
    for (int id = c[key][0].GetInt(); id <= c[key][1].GetInt(); ++id)
        if (!ids.count(id))
            content.need(file, "ID " + std::to_string(id) + " missing");
}

// "roleToolLists": the least number of tools each role's list holds.
void applyRoleToolLists(Content& content, const Json& lists) {
    for (auto m = lists.MemberBegin(); m != lists.MemberEnd(); ++m) {
        const std::string key = m->name.GetString();
        const size_t least = m->value.IsUint() ? m->value.GetUint() : 0;
        for (const auto& [role, roleLists] : content.roleTools) {
            auto it = roleLists.find(key);
            const size_t have = it == roleLists.end() ? 0 : it->second.size();
            if (have < least)
                content.need("Config/Role.json", "role " + std::to_string(role) + " " + key + " has " +
                                                     std::to_string(have) + " tools, needs at least " +
                                                     std::to_string(least));
        }
    }
}

}  // namespace

void applyConfigRules(Content& content, const Json& c) {
    if (c.HasMember("reach") && c["reach"].IsObject())
        applyReach(content, c["reach"]);
    applyRange(content, c, "itemIds", "Config/Item.json", content.items);
    applyRange(content, c, "roleIds", "Config/Role.json", content.roleIds);
    if (c.HasMember("roleToolLists") && c["roleToolLists"].IsObject())
        applyRoleToolLists(content, c["roleToolLists"]);
}

}  // namespace tools
