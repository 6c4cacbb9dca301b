#include "Content.h"
#include "core/JsonParse.h"

namespace tools {

namespace {

void applyTable(Content& content, const Json& doc) {
    for (const std::string& file : stringsOf(doc, "files"))
        if (content.resolve(file).empty())
            content.need(file, "file not found");
    for (const std::string& frame : stringsOf(doc, "frames"))
        if (!content.frames.count(frame))
            content.need("sprite frames", "frame " + quote(frame) + " not found");
    for (const std::string& pic : stringsOf(doc, "pictures"))
        if (!content.pictureExists(pic))
            content.need("pictures", "picture " + quote(pic) + " not found");
    applyLayoutRules(content, doc);
    applyAnimationRules(content, doc);
    if (doc.HasMember("config") && doc["config"].IsObject())
        applyConfigRules(content, doc["config"]);
    for (const std::string& id : stringsOf(doc, "messages"))
        if (!content.messages.count(id))
            content.need("Config/messageBox.json", "text " + quote(id) + " not found");
}

}  // namespace

void applyRuleTables(Content& content, const fs::path& rulesDir) {
    for (const fs::path& f : listFiles(rulesDir)) {
        if (f.extension() != ".json")
            continue;
        std::string text;
        rapidjson::Document doc;
        if (!readFile(f, text) || !eng::parseJson(text, doc).ok() || !doc.IsObject()) {
            content.report().problems.push_back(f.string() + ": rule table is not a JSON object");
            continue;
        }
        const bool pending = doc.HasMember("pending") && doc["pending"].IsBool() && doc["pending"].GetBool();
        content.beginTable(f.filename().string(), pending);
        applyTable(content, doc);
        content.endTable();
    }
}

}  // namespace tools
