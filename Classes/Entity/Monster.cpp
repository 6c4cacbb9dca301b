/*
 * Fills an ailment record from one JSON element. Picture is the one member whose absence rejects
 * it, because the numbers, the flag and the point fall back to defaults.
 */
#include "Entity/Monster.h"

#include "Entity/RecordReader.h"

bool Monster::init(RecordReader& reader) {
    SceneID = EGameMonsterScene(reader.readInt("SceneID"));
    Type = EGameMonsterType(reader.readInt("Type"));
    ID = reader.readInt("ID");
    Picture = reader.readText("Picture");
    Pos = reader.readPoint("Pos");
    Visible = reader.readFlag("Visible");
    DoneNum = reader.readInt("DoneNum");
    Flag = reader.readInt("Flag");
    Rotation = reader.readInt("Rotation");
    AniID = reader.readInt("AniID");
    Zorder = reader.readInt("Zorder");
    return reader.isComplete();
}
