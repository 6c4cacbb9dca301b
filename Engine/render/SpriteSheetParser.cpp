#include "render/SpriteSheetParser.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "core/Log.h"

namespace eng {
namespace {

using tinyxml2::XMLElement;

// Reads exactly `count` numbers from texts such as "{{1,2},{3,4}}" or "{5,6}":
// braces and spaces are separators, commas split the numbers.
bool parseNumbers(const char* text, float* out, int count) {
    if (!text)
        return false;
    int found = 0;
    const char* p = text;
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        if (end == p || found == count)
            return false;
        out[found++] = value;
        p = end;
    }
    return found == count;
}

// The value element that follows <key>name</key> in a plist <dict>, or nullptr.
XMLElement* dictValue(XMLElement* dict, const char* name) {
    for (XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const char* text = key->GetText();
        if (text && std::strcmp(text, name) == 0)
            return key->NextSiblingElement();
    }
    return nullptr;
}

bool isDict(const XMLElement* e) {
    return e && std::strcmp(e->Name(), "dict") == 0;
}

// Fills one frame from its dictionary; the defaults are those documented for the format:
// offset {0,0}, not rotated, source size = the frame's size, not opaque.
bool readFrame(XMLElement* dict, SheetFrame* frame) {
    float r[4];
    XMLElement* rect = dictValue(dict, "frame");
    if (!rect || !parseNumbers(rect->GetText(), r, 4) || r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0) {
        return false;
    }
    frame->rect = Rect(r[0], r[1], r[2], r[3]);
    frame->offset = Vec2::ZERO;
    if (XMLElement* offset = dictValue(dict, "offset")) {
        float o[2];
        if (!parseNumbers(offset->GetText(), o, 2))
            return false;
        frame->offset = Vec2(o[0], o[1]);
    }
    frame->rotated = false;
    if (XMLElement* rotated = dictValue(dict, "rotated")) {
        frame->rotated = std::strcmp(rotated->Name(), "true") == 0;
    }
    frame->opaque = false;
    if (XMLElement* opaque = dictValue(dict, "opaque")) {
        frame->opaque = std::strcmp(opaque->Name(), "true") == 0;
    }
    frame->sourceSize = frame->rect.size;
    if (XMLElement* source = dictValue(dict, "sourceSize")) {
        float s[2];
        if (!parseNumbers(source->GetText(), s, 2) || s[0] <= 0 || s[1] <= 0)
            return false;
        frame->sourceSize = Size(s[0], s[1]);
    }
    return true;
}

}  // namespace

const char* sheetErrorName(SheetError error) {
    switch (error) {
        case SheetError::None:
            return "none";
        case SheetError::NotXml:
            return "not XML";
        case SheetError::NotPlist:
            return "not a property list";
        case SheetError::NoFrames:
            return "no frames dictionary";
        case SheetError::BadFrame:
            return "unreadable frame";
    }
    return "?";
}

SpriteSheet parseSpriteSheet(const std::string& xml, const std::string& sheetName) {
    SpriteSheet sheet;
    auto refuse = [&](SheetError error, const std::string& what) {
        sheet.error = error;
        sheet.problems.push_back(what);
        logError("SpriteSheet \"%s\": %s", sheetName.c_str(), what.c_str());
    };
    tinyxml2::XMLDocument doc;
    if (xml.empty() || doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        refuse(SheetError::NotXml,
               std::string("not well-formed XML (") + (xml.empty() ? "empty file" : doc.ErrorStr()) + ")");
        return sheet;
    }
    XMLElement* plist = doc.FirstChildElement("plist");
    XMLElement* root = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!root) {
        refuse(SheetError::NotPlist, "no <plist><dict> root");
        return sheet;
    }
    XMLElement* frames = dictValue(root, "frames");
    if (!isDict(frames)) {
        refuse(SheetError::NoFrames, "no \"frames\" dictionary");
        return sheet;
    }
    XMLElement* metadata = dictValue(root, "metadata");
    if (isDict(metadata)) {
        XMLElement* texture = dictValue(metadata, "textureFileName");
        if (texture && texture->GetText())
            sheet.textureFileName = texture->GetText();
    }
    for (XMLElement* key = frames->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        XMLElement* value = key->NextSiblingElement();
        SheetFrame frame;
        frame.name = key->GetText() ? key->GetText() : "";
        if (frame.name.empty() || !isDict(value) || !readFrame(value, &frame)) {
            refuse(SheetError::BadFrame, "frame \"" + frame.name + "\" (line " +
                                             std::to_string(key->GetLineNum()) +
                                             ") is unreadable and skipped");
            continue;
        }
        sheet.frames.push_back(frame);
    }
    return sheet;
}

}  // namespace eng
