/*
 * Converts between property list XML and a tree of PlistValue. Reading lets tinyxml2 build the
 * document first, then walks its elements recursively into values; writing walks the values
 * recursively into indented text. Dictionary entries keep their order both ways. Parse errors
 * below the <plist> element carry a line number, and the first one stops the whole parse.
 */
#include "Plist.h"

#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tools {

PlistValue PlistValue::string(std::string s) {
    PlistValue v;
    v.kind = Kind::String;
    v.text = std::move(s);
    return v;
}
PlistValue PlistValue::integer(long long i) {
    PlistValue v;
    v.kind = Kind::Integer;
    // Integers share the double field with reals, so they are exact only up to 2^53.
    v.number = static_cast<double>(i);
    return v;
}
PlistValue PlistValue::real(double d) {
    PlistValue v;
    v.kind = Kind::Real;
    v.number = d;
    return v;
}
PlistValue PlistValue::boolean(bool b) {
    PlistValue v;
    v.kind = Kind::Bool;
    v.flag = b;
    return v;
}
PlistValue PlistValue::makeDict() {
    PlistValue v;
    v.kind = Kind::Dict;
    return v;
}
PlistValue PlistValue::makeArray() {
    PlistValue v;
    v.kind = Kind::Array;
    return v;
}

// A linear search in which the first match wins; returns null when the key is missing.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& [k, v] : dict)
        if (k == key)
            return &v;
    return nullptr;
}

// Appends without looking for the key. Setting a key twice keeps both entries, and find goes on
// returning the earlier one.
PlistValue& PlistValue::set(const std::string& key, PlistValue value) {
    dict.emplace_back(key, std::move(value));
    return dict.back().second;
}

namespace {

// Calls itself for the children of arrays and dictionaries. On failure out may already hold the
// part read so far.
bool parseElement(const tinyxml2::XMLElement* e, PlistValue& out, std::string& error) {
    const std::string tag = e->Name();
    const char* t = e->GetText();
    // GetText gives null for an element without text, such as <string></string>.
    const std::string body = t ? t : "";
    // Dates and data are kept as plain text without decoding, so writing them back produces
    // <string> elements.
    if (tag == "string" || tag == "date" || tag == "data") {
        out = PlistValue::string(body);
    } else if (tag == "integer" || tag == "real") {
        char* end = nullptr;
        const double d = std::strtod(body.c_str(), &end);
        // The empty case needs its own test, because strtod reads nothing there and leaves end on
        // the terminator, as after a complete number. Text directly after the digits, as in
        // "12px", is rejected.
        if (body.empty() || (end && *end != '\0' && *end != ' ' && *end != '\n')) {
            error = "line " + std::to_string(e->GetLineNum()) + ": <" + tag + "> is not a number";
            return false;
        }
        // The cast drops any fraction, so <integer>3.7</integer> becomes 3.
        out = tag == "integer" ? PlistValue::integer(static_cast<long long>(d)) : PlistValue::real(d);
    } else if (tag == "true" || tag == "false") {
        out = PlistValue::boolean(tag == "true");
    } else if (tag == "array") {
        out = PlistValue::makeArray();
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            PlistValue item;
            if (!parseElement(c, item, error))
                return false;
            out.array.push_back(std::move(item));
        }
    } else if (tag == "dict") {
        out = PlistValue::makeDict();
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (std::string(c->Name()) != "key") {
                error = "line " + std::to_string(c->GetLineNum()) + ": <dict> entry without <key>";
                return false;
            }
            const char* key = c->GetText();
            // Keys and values are siblings in the XML, so the value is simply the element after
            // the key.
            const auto* valueElement = c->NextSiblingElement();
            if (!valueElement) {
                error = "line " + std::to_string(c->GetLineNum()) + ": key \"" + (key ? key : "") +
                        "\" has no value";
                return false;
            }
            PlistValue item;
            if (!parseElement(valueElement, item, error))
                return false;
            out.set(key ? key : "", std::move(item));
            // Steps onto the value, so that the loop's own step lands on the next key. Without it
            // the value would be taken for a key and rejected.
            c = valueElement;
        }
    } else {
        error = "line " + std::to_string(e->GetLineNum()) + ": unknown element <" + tag + ">";
        return false;
    }
    return true;
}

// Quotes need no escaping, since the text goes between tags and not into attributes.
void escapeInto(std::ostringstream& os, const std::string& s) {
    for (char c : s) {
        switch (c) {
            case '&':
                os << "&amp;";
                break;
            case '<':
                os << "&lt;";
                break;
            case '>':
                os << "&gt;";
                break;
            default:
                os << c;
        }
    }
}

// Writes v with four spaces for each level of depth; every branch ends its output with a newline,
// which the nested calls rely on.
void writeValue(std::ostringstream& os, const PlistValue& v, int depth) {
    const std::string pad(static_cast<size_t>(depth) * 4, ' ');
    switch (v.kind) {
        case PlistValue::Kind::String:
            os << pad << "<string>";
            escapeInto(os, v.text);
            os << "</string>\n";
            break;
        case PlistValue::Kind::Integer:
            os << pad << "<integer>" << static_cast<long long>(v.number) << "</integer>\n";
            break;
        case PlistValue::Kind::Real: {
            char buf[64];
            // Nine significant digits: 0.1 stays "0.1", while 1234567.891 is shortened to
            // 1234567.89.
            std::snprintf(buf, sizeof buf, "%.9g", v.number);
            os << pad << "<real>" << buf << "</real>\n";
            break;
        }
        case PlistValue::Kind::Bool:
            os << pad << (v.flag ? "<true/>" : "<false/>") << "\n";
            break;
        case PlistValue::Kind::Array:
            os << pad << "<array>\n";
            for (const auto& item : v.array) writeValue(os, item, depth + 1);
            os << pad << "</array>\n";
            break;
        case PlistValue::Kind::Dict:
            os << pad << "<dict>\n";
            // Entries come out in stored order, with each key on the same indent as its value.
            for (const auto& [key, item] : v.dict) {
                os << pad << "    <key>";
                escapeInto(os, key);
                os << "</key>\n";
                writeValue(os, item, depth + 1);
            }
            os << pad << "</dict>\n";
            break;
    }
}

}  // namespace

bool parsePlistText(const std::string& xml, PlistValue& root, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "");
        return false;
    }
    const auto* plist = doc.FirstChildElement("plist");
    if (!plist) {
        error = "no <plist> element";
        return false;
    }
    // Only the first element inside <plist> is read as the root; later siblings are ignored.
    const auto* top = plist->FirstChildElement();
    if (!top) {
        error = "<plist> is empty";
        return false;
    }
    return parseElement(top, root, error);
}

// The messages leave out the path, so a caller that wants it shown has to add it.
bool parsePlistFile(const std::string& path, PlistValue& root, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parsePlistText(ss.str(), root, error);
}

// The root may be of any kind, and parsePlistText can read the result back.
std::string writePlistText(const PlistValue& root) {
    std::ostringstream os;
    os << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeValue(os, root, 0);
    os << "</plist>\n";
    return os.str();
}

}  // namespace tools
