#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "Entity/Monster.h"
#include "core/Ref.h"

// The ailments still to treat in the current game scene, by scene and then by
// type, each list in file order. Owns its records; records go as ailments are
// cured, and an emptied list or scene is removed with them.
class MonsterList : public eng::Ref {
public:
    using Monsters = std::vector<std::unique_ptr<Monster>>;
    using MonsterTypeMap = std::map<EGameMonsterType, Monsters>;

    MonsterList() = default;

    // Adds the ailments of the current role's file (the player's current role).
    void initMonsterList();
    // Appends every element of `root` to its scene and type; nothing is cleared first.
    // `source` names the file in log lines; without it they name the current role's file.
    void initMonsterList(const rapidjson::Value& root, const std::string& source);
    void initMonsterList(const rapidjson::Value& root);
    void releaseMonsterList();

    // Each gives none when nothing of that scene (and type, and ID) is held.
    MonsterTypeMap* getMonsterType(EGameMonsterScene scene);
    Monsters* getMonsters(EGameMonsterScene scene, EGameMonsterType type);
    Monster* getMonster(EGameMonsterScene scene, EGameMonsterType type, int id);

    // Deletes every ailment of that scene and type with that ID. Pointers to the
    // deleted records, and to a list or type map emptied by the removal, dangle.
    void removeMonster(EGameMonsterScene scene, EGameMonsterType type, int id);
    void removeMonster(Monster* monster);

private:
    std::map<EGameMonsterScene, MonsterTypeMap> scenes;
};
