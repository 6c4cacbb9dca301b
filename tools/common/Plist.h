#pragma once
// A small property-list document model shared by the content tools: sprite sheets are written
// with it, and sheets and particle files are read back with it.
#include <string>
#include <utility>
#include <vector>

namespace tools {

struct PlistValue {
    enum class Kind { String, Integer, Real, Bool, Dict, Array };

    Kind kind = Kind::String;
    std::string text;                                      // String
    double number = 0;                                     // Integer, Real
    bool flag = false;                                     // Bool
    std::vector<std::pair<std::string, PlistValue>> dict;  // Dict, in file order
    std::vector<PlistValue> array;                         // Array

    static PlistValue string(std::string s);
    static PlistValue integer(long long v);
    static PlistValue real(double v);
    static PlistValue boolean(bool v);
    static PlistValue makeDict();
    static PlistValue makeArray();

    bool isDict() const { return kind == Kind::Dict; }
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
    // Member of a dict by key, or nullptr.
    const PlistValue* find(const std::string& key) const;
    // Appends to a dict and returns the new member.
    PlistValue& set(const std::string& key, PlistValue value);
};

// Reads an XML property list whose top element is <plist>. On failure returns false and
// sets `error` to a message without the file name.
bool parsePlistText(const std::string& xml, PlistValue& root, std::string& error);
bool parsePlistFile(const std::string& path, PlistValue& root, std::string& error);
std::string writePlistText(const PlistValue& root);

}  // namespace tools
