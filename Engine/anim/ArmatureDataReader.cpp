#include "anim/ArmatureDataReader.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "core/JsonParse.h"
#include "core/Log.h"

namespace eng {
namespace {

using Value = rapidjson::Value;

// Builds paths step by step: "armatures[0].bones" with 2 becomes "armatures[0].bones[2]".
std::string indexed(const std::string& path, rapidjson::SizeType i) {
    return path + "[" + std::to_string(i) + "]";
}

class Parser {
public:
    Parser(const std::string& fileName, std::vector<ArmatureIssue>* issues)
        : fileName_(fileName), issues_(issues) {}

    void report(ArmatureError kind, const std::string& path, const std::string& message) {
        logError("%s: %s: %s", fileName_.c_str(), path.c_str(), message.c_str());
        if (issues_) {
            issues_->push_back({kind, path, message});
        }
    }

    void file(const Value& root, ArmatureFileData& out) {
        if (const Value* sheets = array(root, "$", "sheets")) {
            for (rapidjson::SizeType i = 0; i < sheets->Size(); ++i) {
                if ((*sheets)[i].IsString()) {
                    out.sheets.emplace_back((*sheets)[i].GetString());
                } else {
                    report(ArmatureError::BadField, indexed("sheets", i), "a sheet must be a file name");
                }
            }
        }
        const Value& list = root["armatures"];
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            ArmatureData a;
            const std::string path = indexed("armatures", i);
            if (!armature(list[i], path, a)) {
                continue;
            }
            const bool duplicate = std::any_of(out.armatures.begin(), out.armatures.end(),
                                               [&](const ArmatureData& o) { return o.name == a.name; });
            if (duplicate) {
                report(ArmatureError::Duplicate, path + ".name",
                       "armature \"" + a.name + "\" is defined twice");
                continue;
            }
            out.armatures.push_back(std::move(a));
        }
    }

private:
    bool armature(const Value& v, const std::string& path, ArmatureData& out) {
        if (!requireName(v, path, out.name)) {
            return false;
        }
        if (const Value* bones = array(v, path, "bones")) {
            for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
                bone((*bones)[i], indexed(path + ".bones", i), out);
            }
        }
        if (const Value* movements = array(v, path, "movements")) {
            for (rapidjson::SizeType i = 0; i < movements->Size(); ++i) {
                movement((*movements)[i], indexed(path + ".movements", i), out);
            }
        }
        if (const Value* box = member(v, "box")) {
            const bool ok =
                box->IsArray() && box->Size() == 4 &&
                std::all_of(box->Begin(), box->End(), [](const Value& n) { return n.IsNumber(); }) &&
                (*box)[2].GetFloat() >= 0 && (*box)[3].GetFloat() >= 0;
            if (ok) {
                out.hasBox = true;
                out.boxX = (*box)[0].GetFloat();
                out.boxY = (*box)[1].GetFloat();
                out.boxWidth = (*box)[2].GetFloat();
                out.boxHeight = (*box)[3].GetFloat();
            } else {
                bad(path, "box", "must be [x, y, w, h] with w and h not negative");
            }
        }
        return true;
    }

    // Appends to arm.bones only at the end, so boneIndex sees just the bones accepted so far. That
    // keeps parents ahead of children and rules out cycles: a bone at position 2 that names a
    // parent at position 3 is dropped, and so is a child of a dropped bone.
    void bone(const Value& v, const std::string& path, ArmatureData& arm) {
        BoneData b;
        if (!requireName(v, path, b.name)) {
            return;
        }
        if (arm.boneIndex(b.name) >= 0) {
            report(ArmatureError::Duplicate, path + ".name", "bone \"" + b.name + "\" is defined twice");
            return;
        }
        std::string parent;
        string(v, path, "parent", parent);
        // An empty or absent parent leaves the index at -1, which puts the bone on the armature
        // itself. A parent of the wrong type is reported and ends up the same way.
        if (!parent.empty()) {
            b.parent = arm.boneIndex(parent);
            if (b.parent < 0) {
                report(ArmatureError::UnknownBone, path + ".parent",
                       "parent \"" + parent + "\" is not a bone defined before this one");
                return;
            }
        }
        string(v, path, "display", b.display);
        pair(v, path, "displayAnchor", b.displayAnchorX, b.displayAnchorY);
        pose(v, path, b.rest);
        integer(v, path, "z", b.z);
        arm.bones.push_back(std::move(b));
    }

    void movement(const Value& v, const std::string& path, ArmatureData& arm) {
        MovementData m;
        if (!requireName(v, path, m.name)) {
            return;
        }
        const Value* frames = member(v, "frames");
        if (!frames || !frames->IsInt() || frames->GetInt() < 1) {
            report(frames ? ArmatureError::BadField : ArmatureError::MissingField, path + ".frames",
                   "a movement needs \"frames\", an integer of at least 1");
            return;
        }
        m.frames = frames->GetInt();
        if (arm.movement(m.name)) {
            report(ArmatureError::Duplicate, path + ".name", "movement \"" + m.name + "\" is defined twice");
            return;
        }
        boolean(v, path, "loop", m.loop);
        integer(v, path, "durationTo", m.durationTo, 0);

        if (const Value* bones = member(v, "bones")) {
            if (!bones->IsObject()) {
                bad(path, "bones", "must be an object of bone name to keyframes");
            } else {
                for (auto it = bones->MemberBegin(); it != bones->MemberEnd(); ++it) {
                    timeline(it->name.GetString(), it->value, path + ".bones." + it->name.GetString(), arm,
                             m);
                }
            }
        }
        if (const Value* events = array(v, path, "events")) {
            for (rapidjson::SizeType i = 0; i < events->Size(); ++i) {
                event((*events)[i], indexed(path + ".events", i), arm, m);
            }
            std::stable_sort(
                m.events.begin(), m.events.end(),
                [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
        }
        arm.movements.push_back(std::move(m));
    }

    void timeline(const std::string& boneName, const Value& v, const std::string& path,
                  const ArmatureData& arm, MovementData& m) {
        BoneTimeline t;
        t.bone = arm.boneIndex(boneName);
        if (t.bone < 0) {
            report(ArmatureError::UnknownBone, path, "no bone \"" + boneName + "\" in the armature");
            return;
        }
        if (!v.IsArray()) {
            report(ArmatureError::BadField, path, "keyframes must be an array");
            return;
        }
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            KeyFrame k;
            // A bad keyframe is dropped alone; the others still form the timeline.
            if (keyframe(v[i], indexed(path, i), m.frames, k)) {
                t.keys.push_back(std::move(k));
            }
        }
        // BoneTimeline::sample reads keys.front() without a check, so a timeline with no keys must
        // not be stored.
        if (t.keys.empty()) {
            return;
        }
        // sample and switchKeyAt rely on this order. Of two keys on the same frame the one later
        // in the file stays last, and sample takes its pose once that frame is reached.
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
        m.timelines.push_back(std::move(t));
    }

    bool keyframe(const Value& v, const std::string& path, int frames, KeyFrame& k) {
        if (!v.IsObject()) {
            report(ArmatureError::BadField, path, "a keyframe must be an object");
            return false;
        }
        if (!frameOf(v, path, frames, k.frame)) {
            return false;
        }
        pose(v, path, k.change);
        boolean(v, path, "tween", k.tween);
        // The flag records that the key was present as a string, even an empty one. So "display":
        // "" hides the picture from this frame on, while leaving the key out changes nothing. The
        // z flag likewise tells an explicit 0 from no z.
        k.hasDisplay = string(v, path, "display", k.display);
        k.hasZ = integer(v, path, "z", k.z);
        return true;
    }

    void event(const Value& v, const std::string& path, const ArmatureData& arm, MovementData& m) {
        FrameEventData e;
        if (!v.IsObject() || !frameOf(v, path, m.frames, e.frame) || !requireName(v, path, e.name)) {
            if (!v.IsObject()) {
                report(ArmatureError::BadField, path, "a frame event must be an object");
            }
            return;
        }
        e.bone = arm.bones.empty() ? -1 : 0;
        std::string boneName;
        if (string(v, path, "bone", boneName)) {
            e.bone = arm.boneIndex(boneName);
            if (e.bone < 0) {
                report(ArmatureError::UnknownBone, path + ".bone",
                       "no bone \"" + boneName + "\" in the armature");
                return;
            }
        }
        m.events.push_back(std::move(e));
    }

    // Both ends are allowed: with frames 30, 0 and 30 pass and 31 is refused. A fractional frame
    // is refused as well.
    bool frameOf(const Value& v, const std::string& path, int frames, int& out) {
        const Value* f = member(v, "frame");
        if (!f) {
            report(ArmatureError::MissingField, path + ".frame", "\"frame\" is required");
            return false;
        }
        if (!f->IsInt() || f->GetInt() < 0 || f->GetInt() > frames) {
            report(ArmatureError::BadField, path + ".frame",
                   "out of range: \"frame\" must be an integer from 0 to " + std::to_string(frames));
            return false;
        }
        out = f->GetInt();
        return true;
    }

    // Reads both rest poses and keyframe changes. Keys left out keep the BonePose defaults, which
    // change nothing when applied: 0 is added to position and rotation, and scale 1 and opacity
    // 255 multiply by one.
    void pose(const Value& v, const std::string& path, BonePose& p) {
        pair(v, path, "position", p.x, p.y);
        number(v, path, "rotation", p.rotation);
        // One number scales both axes, so 2 equals [2, 2]. Anything else, including an absent key,
        // goes to pair, which ignores absence and reports a wrong shape.
        if (const Value* s = member(v, "scale"); s && s->IsNumber()) {
            p.scaleX = p.scaleY = s->GetFloat();
        } else {
            pair(v, path, "scale", p.scaleX, p.scaleY);
        }
        int opacity = 255;
        // Opacity must be a whole number from 0 to 255. A value such as 300 is reported and the
        // pose keeps its default instead of being clamped.
        if (integer(v, path, "opacity", opacity, 0, 255)) {
            p.opacity = static_cast<float>(opacity);
        }
    }

    // Also serves as the object check for armatures, bones and movements, so it must run before
    // any other key of theirs is read.
    bool requireName(const Value& v, const std::string& path, std::string& out) {
        if (!v.IsObject()) {
            report(ArmatureError::BadField, path, "must be an object");
            return false;
        }
        const Value* n = member(v, "name");
        if (!n || !n->IsString() || n->GetStringLength() == 0) {
            report(ArmatureError::MissingField, path + ".name", "a non-empty \"name\" is required");
            return false;
        }
        out = n->GetString();
        return true;
    }

    // Gives nullptr both for an absent key and for one of the wrong type; only the latter is
    // reported. Callers treat either as an empty list.
    const Value* array(const Value& v, const std::string& path, const char* key) {
        const Value* m = member(v, key);
        if (m && !m->IsArray()) {
            bad(path, key, "must be an array");
            return nullptr;
        }
        return m;
    }

    // Writes both values or neither: [10, "a"] is reported and leaves a and b as they were.
    void pair(const Value& v, const std::string& path, const char* key, float& a, float& b) {
        const Value* m = member(v, key);
        if (!m) {
            return;
        }
        if (!m->IsArray() || m->Size() != 2 || !(*m)[0].IsNumber() || !(*m)[1].IsNumber()) {
            bad(path, key, "must be an array of two numbers");
            return;
        }
        a = (*m)[0].GetFloat();
        b = (*m)[1].GetFloat();
    }

    void number(const Value& v, const std::string& path, const char* key, float& out) {
        const Value* m = member(v, key);
        if (m && !m->IsNumber()) {
            bad(path, key, "must be a number");
        } else if (m) {
            out = m->GetFloat();
        }
    }

    bool integer(const Value& v, const std::string& path, const char* key, int& out, int lo = INT32_MIN,
                 int hi = INT32_MAX) {
        const Value* m = member(v, key);
        if (!m) {
            return false;
        }
        if (!m->IsInt() || m->GetInt() < lo || m->GetInt() > hi) {
            bad(path, key, "must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
            return false;
        }
        out = m->GetInt();
        return true;
    }

    void boolean(const Value& v, const std::string& path, const char* key, bool& out) {
        const Value* m = member(v, key);
        if (m && !m->IsBool()) {
            bad(path, key, "must be true or false");
        } else if (m) {
            out = m->GetBool();
        }
    }

    // An empty string counts as given and returns true; absence and a wrong type both return false
    // and leave out alone.
    bool string(const Value& v, const std::string& path, const char* key, std::string& out) {
        const Value* m = member(v, key);
        if (!m) {
            return false;
        }
        if (!m->IsString()) {
            bad(path, key, "must be a string");
            return false;
        }
        out = m->GetString();
        return true;
    }

    // v must be an object, as FindMember requires. The pointer refers into the document and is
    // valid only while that lives, so readers copy the values out.
    static const Value* member(const Value& v, const char* key) {
        auto it = v.FindMember(key);
        return it == v.MemberEnd() ? nullptr : &it->value;
    }

    void bad(const std::string& path, const char* key, const std::string& what) {
        report(ArmatureError::BadField, path + "." + key, std::string("\"") + key + "\" " + what);
    }

    const std::string& fileName_;
    std::vector<ArmatureIssue>* issues_;
};

}  // namespace

bool ArmatureDataReader::parse(const std::string& json, const std::string& fileName, ArmatureFileData& out,
                               std::vector<ArmatureIssue>* issues) {
    out = {};
    Parser parser(fileName, issues);
    rapidjson::Document doc;
    const JsonParseResult parsed = parseJson(json, doc);
    if (!parsed.ok()) {
        parser.report(ArmatureError::Malformed, "offset " + std::to_string(parsed.offset), parsed.message);
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember("armatures") || !doc["armatures"].IsArray()) {
        parser.report(ArmatureError::BadRoot, "$", "the file needs an \"armatures\" array");
        return false;
    }
    parser.file(doc, out);
    return true;
}

std::vector<ArmatureIssue> findMissingFrames(const ArmatureData& armature,
                                             const std::function<bool(const std::string&)>& hasFrame) {
    std::vector<ArmatureIssue> missing;
    const std::string prefix = "armature \"" + armature.name + "\", ";
    auto check = [&](const std::string& frame, const std::string& where) {
        if (!frame.empty() && !hasFrame(frame)) {
            missing.push_back({ArmatureError::MissingFrame, prefix + where,
                               "no sprite frame \"" + frame + "\" in its sheets"});
        }
    };
    for (const BoneData& bone : armature.bones) {
        check(bone.display, "bone \"" + bone.name + "\"");
    }
    for (const MovementData& movement : armature.movements) {
        for (const BoneTimeline& timeline : movement.timelines) {
            for (const KeyFrame& key : timeline.keys) {
                if (key.hasDisplay) {
                    check(key.display,
                          "movement \"" + movement.name + "\" frame " + std::to_string(key.frame));
                }
            }
        }
    }
    return missing;
}

}  // namespace eng
