#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/Vec2.h"

// Reads the members of one element of a configuration array with the defaults of
// the configuration files: integer, flag, point and rectangle members may be left
// out; text and integer-list members are required.
//
// A member of the wrong JSON kind never yields garbage: an optional one falls back
// to its default (logged), a required one counts as missing. The first missing
// required member makes the element incomplete; isComplete() logs that once, with
// the file, the element index and the key, and the caller skips the element.
class RecordReader {
public:
    // `source` names the file in log lines; `index` is the element's position.
    // Both the element and the source must outlive the reader.
    RecordReader(const rapidjson::Value& element, const std::string& source, int index);

    int readInt(const char* key) const;
    // A non-zero number; anything else (true included) is false.
    bool readFlag(const char* key) const;
    // "{x,y}" read with "{%g,%g}".
    eng::Vec2 readPoint(const char* key) const;
    // "{x,y,w,h}" read with "{%g,%g,%g,%g}".
    eng::Rect readRect(const char* key) const;
    std::string readText(const char* key);
    // "{a,b,c}" split on ",".
    std::vector<int> readIntList(const char* key);

    bool isComplete() const;

    // Builds an ID-keyed record map from an array root: the map is emptied first,
    // a root that is not an array gives an empty map, incomplete elements are
    // skipped, and of two elements with the same "ID" the first one stays.
    // `afterEach` is called with the ID of every complete element.
    template <typename Record, typename AfterEach>
    static void readRecordMap(const rapidjson::Value& root, const std::string& source,
                              std::map<int, std::unique_ptr<Record>>& records, AfterEach afterEach);

private:
    const rapidjson::Value* find(const char* key) const;
    const char* optionalString(const char* key, const char* expected) const;
    void warnKind(const char* key, const char* expected) const;
    void warnDuplicate(int id) const;

    const rapidjson::Value& element;
    const std::string& source;
    int index;
    const char* missingKey = nullptr;
};

template <typename Record, typename AfterEach>
void RecordReader::readRecordMap(const rapidjson::Value& root, const std::string& source,
                                 std::map<int, std::unique_ptr<Record>>& records, AfterEach afterEach) {
    records.clear();
    if (!root.IsArray()) {
        return;
    }
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        RecordReader reader(root[i], source, static_cast<int>(i));
        auto record = std::make_unique<Record>();
        if (!record->init(reader)) {
            continue;
        }
        const int id = static_cast<int>(record->ID);
        if (records.count(id) == 0) {
            records.emplace(id, std::move(record));
        } else {
            reader.warnDuplicate(id);
        }
        afterEach(id);
    }
}
