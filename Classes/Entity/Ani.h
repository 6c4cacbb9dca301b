#pragma once

#include <string>

class RecordReader;

// One skeletal animation of Config/Ani.json.
class Ani {
public:
    Ani() = default;
    virtual ~Ani() = default;

    // Fills the record from one element; false when a required member is missing.
    bool init(RecordReader& reader);

    int ID = 0;
    std::string FilePath;  // armature data file to register
    std::string FileName;  // armature to create
    std::string AniName;   // movement to play
};
