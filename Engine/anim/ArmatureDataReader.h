#pragma once

#include <functional>
#include <string>
#include <vector>

#include "anim/ArmatureData.h"

namespace eng {

enum class ArmatureError {
    FileNotFound,
    Malformed,
    BadRoot,
    MissingField,
    BadField,
    UnknownBone,
    Duplicate,
    MissingFrame,  // a display names a sprite frame its sheets do not have (found at registration)
};

struct ArmatureIssue {
    ArmatureError kind;
    std::string path;  // JSON path, e.g. "armatures[0].movements[1].events[0].bone"
    std::string message;
};

// Parses the JSON text of an armature file with the defaults of docs/formats.md. Every problem is
// logged once with fileName and its path and appended to issues; a bad armature, bone, movement,
// keyframe or event is dropped, a key of the wrong type keeps its default. Returns false when the
// file cannot be used at all (out is then empty).
class ArmatureDataReader {
public:
    static bool parse(const std::string& json, const std::string& fileName, ArmatureFileData& out,
                      std::vector<ArmatureIssue>* issues = nullptr);
};

// The displays of an armature (its bones' and its keyframes') that name a frame hasFrame does not
// know, as MissingFrame issues with paths such as `armature "Hero", movement "wave" frame 3`.
std::vector<ArmatureIssue> findMissingFrames(const ArmatureData& armature,
                                             const std::function<bool(const std::string&)>& hasFrame);

}  // namespace eng
