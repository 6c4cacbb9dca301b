/*
 * Fills a tool record from one JSON element, then maps a moment of the tool's use to an animation
 * or sound ID.
 */
#include "Entity/Item.h"

#include "Entity/RecordReader.h"
#include "core/Log.h"

bool Item::init(RecordReader& reader) {
    ID = EGameItemType(reader.readInt("ID"));
    scene = EGameMonsterScene(reader.readInt("scene"));
    TriggerTpye = reader.readInt("TriggerTpye");
    MonsterTpye = EGameMonsterType(reader.readInt("MonsterTpye"));
    Image = reader.readText("Image");
    Tips = reader.readText("Tips");
    ProgressTips = reader.readText("ProgressTips");
    TipsPos = reader.readPoint("TipsPos");
    Trigger = reader.readRect("Trigger");
    MoveRange = reader.readRect("MoveRange");
    SoundID = reader.readIntList("SoundID");
    AniID = reader.readIntList("AniID");
    ConfigPos = reader.readPoint("ConfigPos");
    ProcessId = EGameItemHitProcessId(reader.readInt("ProcessId"));
    RoleAniType = ERoleExpression(reader.readInt("RoleAniType"));
    // Of the object's members, only the texts and the two ID lists can fail the record; absent
    // numbers, points and rectangles just read as defaults.
    return reader.isComplete();
}

int Item::getAniID(EItemAniType type) const {
    // The enum is open, so the range must be checked: with two entries in AniID, EItemAniType_Hit
    // (2) logs and gives 0.
    if (type < 0 || static_cast<size_t>(type) >= AniID.size()) {
        eng::assertLine("Classes/Entity/Item", "getAniID", 40);
        return 0;
    }
    return AniID[type];
}

int Item::getSoundID(EItemSoundType type) const {
    if (type < 0 || static_cast<size_t>(type) >= SoundID.size()) {
        eng::assertLine("Classes/Entity/Item", "getSoundID", 47);
        return -1;
    }
    return SoundID[type];
}
