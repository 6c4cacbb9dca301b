#pragma once

#include <string>

#include "Entity/GameTypes.h"
#include "core/Vec2.h"

class RecordReader;

// One ailment of a role's Config/MonsterN.json. Fields carry the names of their keys.
class Monster {
public:
    Monster() = default;
    virtual ~Monster() = default;

    // Fills the record from one element; false when a required member is missing.
    bool init(RecordReader& reader);

    EGameMonsterScene SceneID = EGameMonsterScene(0);
    EGameMonsterType Type = EGameMonsterType(0);  // the tool that treats it
    int ID = 0;                                   // identity within its scene and type
    std::string Picture;
    eng::Vec2 Pos;  // added to the base position of its layer
    bool Visible = false;
    int DoneNum = 0;   // hits that complete it; -1 for unlimited
    int Flag = 0;      // small-tray placement: 0 left, 1 centre, 2 right
    int Rotation = 0;  // degrees
    int AniID = 0;     // 0 for none
    int Zorder = 0;
};
