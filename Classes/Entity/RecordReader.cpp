#include "Entity/RecordReader.h"

#include <cstdio>

#include "Common/Utils.h"
#include "core/Log.h"

RecordReader::RecordReader(const rapidjson::Value& element, const std::string& source, int index)
    : element(element), source(source), index(index) {}

const rapidjson::Value* RecordReader::find(const char* key) const {
    // FindMember may only be used on an object, so other kinds are treated as having no members.
    if (!element.IsObject()) {
        return nullptr;
    }
    auto member = element.FindMember(key);
    return member == element.MemberEnd() ? nullptr : &member->value;
}

void RecordReader::warnKind(const char* key, const char* expected) const {
    eng::logWarning("%s: element %d: \"%s\" is not %s; using the default", source.c_str(), index, key,
                    expected);
}

void RecordReader::warnDuplicate(int id) const {
    eng::logWarning("%s: element %d: ID %d is already defined; the element is ignored", source.c_str(), index,
                    id);
}

int RecordReader::readInt(const char* key) const {
    const rapidjson::Value* value = find(key);
    if (!value) {
        return 0;
    }
    // IsInt also rejects 2.0 and values beyond 32 bits such as 3000000000.
    if (!value->IsInt()) {
        warnKind(key, "a 32-bit integer");
        return 0;
    }
    return value->GetInt();
}

bool RecordReader::readFlag(const char* key) const {
    const rapidjson::Value* value = find(key);
    if (!value) {
        return false;
    }
    if (!value->IsNumber()) {
        warnKind(key, "a number");
        return false;
    }
    // Any non-zero number is true, 0.5 included; a JSON true is not a number and was refused
    // above.
    return value->GetDouble() != 0.0;
}

const char* RecordReader::optionalString(const char* key, const char* expected) const {
    const rapidjson::Value* value = find(key);
    if (!value) {
        return nullptr;
    }
    if (!value->IsString()) {
        warnKind(key, expected);
        return nullptr;
    }
    return value->GetString();
}

eng::Vec2 RecordReader::readPoint(const char* key) const {
    eng::Vec2 point;
    if (const char* text = optionalString(key, "a point text")) {
        // sscanf stops at the first mismatch and keeps what it has stored: "{12}" sets x to 12 and
        // leaves y at its default.
        std::sscanf(text, "{%g,%g}", &point.x, &point.y);
    }
    return point;
}

eng::Rect RecordReader::readRect(const char* key) const {
    eng::Rect rect;
    if (const char* text = optionalString(key, "a rectangle text")) {
        std::sscanf(text, "{%g,%g,%g,%g}", &rect.origin.x, &rect.origin.y, &rect.size.width,
                    &rect.size.height);
    }
    return rect;
}

std::string RecordReader::readText(const char* key) {
    const rapidjson::Value* value = find(key);
    if (!value || !value->IsString()) {
        // Only the first failing key is kept, and that is the one isComplete logs.
        if (!missingKey) {
            missingKey = key;
        }
        return std::string();
    }
    return std::string(value->GetString(), value->GetStringLength());
}

std::vector<int> RecordReader::readIntList(const char* key) {
    const rapidjson::Value* value = find(key);
    if (!value || !value->IsString()) {
        if (!missingKey) {
            missingKey = key;
        }
        return {};
    }
    // Empty pieces keep their place as 0, so "{3,,5}" gives 3, 0, 5 and later indices do not
    // shift.
    return Utils::SplitStringToInt(std::string(value->GetString(), value->GetStringLength()), ",");
}

bool RecordReader::isComplete() const {
    if (!element.IsObject()) {
        eng::logError("%s: element %d is not an object; it is skipped", source.c_str(), index);
        return false;
    }
    if (missingKey) {
        eng::logError("%s: element %d: \"%s\" is missing or not a text; the element is skipped",
                      source.c_str(), index, missingKey);
        return false;
    }
    return true;
}
