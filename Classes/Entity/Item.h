#pragma once

#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "core/Rect.h"
#include "core/Vec2.h"

class RecordReader;

// One tool of Config/Item.json. Fields carry the names of their keys.
class Item {
public:
    Item() = default;
    virtual ~Item() = default;

    // Fills the record from one element; false when a required member is missing.
    bool init(RecordReader& reader);

    // Ani id for that moment of the tool's use; 0 (no animation) outside the list.
    int getAniID(EItemAniType type) const;
    // RES_SOUND_ID for that moment; -1 (no sound) outside the list.
    int getSoundID(EItemSoundType type) const;

    EGameItemType ID = EGameItemType(0);
    EGameMonsterScene scene = EGameMonsterScene(0);
    int TriggerTpye = 0;  // kept with the record, read by nothing
    EGameMonsterType MonsterTpye = EGameMonsterType(0);
    std::string Image;
    std::string Tips;          // "NA" for none
    std::string ProgressTips;  // "NA" for none
    eng::Vec2 TipsPos;
    // Hit area, relative to the tool image's bottom-left corner, before the tool's scale.
    eng::Rect Trigger;
    // Where the dragged tool may go; a width or height of 0 leaves that axis free.
    eng::Rect MoveRange;
    std::vector<int> SoundID;  // indexed by EItemSoundType
    std::vector<int> AniID;    // indexed by EItemAniType, 0 for none
    eng::Vec2 ConfigPos;       // offset from the ailment's anchor when latched
    EGameItemHitProcessId ProcessId = EGameItemHitProcessId(0);
    ERoleExpression RoleAniType = ERoleExpression_Normal;
};
