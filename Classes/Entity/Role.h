#pragma once

#include <string>
#include <vector>

#include "Entity/GameTypes.h"

class RecordReader;

// One patient character of Config/Role.json. Fields carry the names of their keys.
class Role {
public:
    Role() = default;
    virtual ~Role() = default;

    // Fills the record from one element; false when a required member is missing.
    bool init(RecordReader& reader);

    // Ani id of that expression; 0 (no animation) outside the list.
    int getAniID(int expression) const;

    int ID = 0;
    bool Lock = false;
    std::string CheckImg;
    std::string unCheckImg;
    std::vector<int> Ani;  // indexed by ERoleExpression
    std::string clothesImg;
    std::string underwearImg;
    std::vector<int> ItemID;        // tools of the X-ray room
    std::vector<int> ItemID_Neike;  // tools of internal medicine
    std::vector<int> ItemID_Heci;   // tools of the MRI room
    std::string clothesYinImg;
    std::string underwearYinImg;
    std::string completeImg;
};
