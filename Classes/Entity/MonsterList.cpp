#include "Entity/MonsterList.h"

#include <algorithm>

#include "Common/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/RecordReader.h"

namespace {

// The current role; role 0 before a player exists.
int currentRole() {
    const Player* player = EntityMgr::getInstance()->getPlayer();
    return player != nullptr ? player->getCurrRoleID() : 0;
}

}  // namespace

void MonsterList::initMonsterList() {
    // Read once, so that the data and the file name in the log lines belong to the same role.
    const int role = currentRole();
    initMonsterList(ConfigDataCenter::getInstance()->monster(role), ConfigDataCenter::monsterFile(role));
}

void MonsterList::initMonsterList(const rapidjson::Value& root) {
    initMonsterList(root, ConfigDataCenter::monsterFile(currentRole()));
}

void MonsterList::initMonsterList(const rapidjson::Value& root, const std::string& source) {
    if (!root.IsArray()) {
        return;
    }
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        RecordReader reader(root[i], source, static_cast<int>(i));
        auto monster = std::make_unique<Monster>();
        if (monster->init(reader)) {
            // std::move is only a cast here; the pointer is emptied inside push_back, after
            // SceneID and Type have been read. Duplicate IDs are kept side by side.
            scenes[monster->SceneID][monster->Type].push_back(std::move(monster));
        }
    }
}

void MonsterList::releaseMonsterList() {
    scenes.clear();
}

MonsterList::MonsterTypeMap* MonsterList::getMonsterType(EGameMonsterScene scene) {
    auto found = scenes.find(scene);
    return found == scenes.end() ? nullptr : &found->second;
}

MonsterList::Monsters* MonsterList::getMonsters(EGameMonsterScene scene, EGameMonsterType type) {
    MonsterTypeMap* types = getMonsterType(scene);
    if (!types) {
        return nullptr;
    }
    auto found = types->find(type);
    return found == types->end() ? nullptr : &found->second;
}

Monster* MonsterList::getMonster(EGameMonsterScene scene, EGameMonsterType type, int id) {
    Monsters* monsters = getMonsters(scene, type);
    if (!monsters) {
        return nullptr;
    }
    auto found =
        std::find_if(monsters->begin(), monsters->end(), [id](const auto& m) { return m->ID == id; });
    return found == monsters->end() ? nullptr : found->get();
}

void MonsterList::removeMonster(EGameMonsterScene scene, EGameMonsterType type, int id) {
    auto sceneEntry = scenes.find(scene);
    if (sceneEntry == scenes.end()) {
        return;
    }
    MonsterTypeMap& types = sceneEntry->second;
    auto typeEntry = types.find(type);
    if (typeEntry == types.end()) {
        return;
    }
    Monsters& monsters = typeEntry->second;
    monsters.erase(
        std::remove_if(monsters.begin(), monsters.end(), [id](const auto& m) { return m->ID == id; }),
        monsters.end());
    if (monsters.empty()) {
        types.erase(typeEntry);
    }
    if (types.empty()) {
        scenes.erase(sceneEntry);
    }
}

void MonsterList::removeMonster(Monster* monster) {
    if (monster) {
        // Copied first: the record itself is deleted by the removal.
        const EGameMonsterScene scene = monster->SceneID;
        const EGameMonsterType type = monster->Type;
        const int id = monster->ID;
        removeMonster(scene, type, id);
    }
}
