/*
 * Fills an animation record from its JSON element; a missing text rejects it, a missing ID reads
 * 0.
 */
#include "Entity/Ani.h"

#include "Entity/RecordReader.h"

bool Ani::init(RecordReader& reader) {
    ID = reader.readInt("ID");
    FilePath = reader.readText("FilePath");
    FileName = reader.readText("FileName");
    AniName = reader.readText("AniName");
    return reader.isComplete();
}
