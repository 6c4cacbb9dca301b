#include "ResourceFolder.h"

#include "core/FileUtils.h"
#include "core/JsonParse.h"
#include "core/Log.h"
#include "render/Image.h"
#include "render/SpriteSheetParser.h"

#include <rapidjson/document.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {

// What the loading and home screens open before the player can see anything.
const char* const kStartupFiles[] = {
    "Config/gather.json",    "Config/Ani.json",        "Config/Item.json",
    "Config/Role.json",      "Config/messageBox.json", "Ani/background.plist",
    "Ani/background1.plist", "Ani/GameAnimation.json", "UI/UI_Home.json",
};

// As the game will read it: a pipe, a device or an oversized file is refused at once, never waited on.
bool readFile(const std::string& path, std::string& text) { return eng::FileUtils::readRegularFile(path, text); }

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The picture a sheet draws from: the one its metadata names, beside it, else the sheet's own
// name with ".png" (as the sprite-frame cache finds it).
std::string sheetPicture(const std::string& sheet, const eng::SpriteSheet& parsed) {
    if (!parsed.textureFileName.empty()) {
        const std::size_t slash = sheet.rfind('/');
        return (slash == std::string::npos ? "" : sheet.substr(0, slash + 1)) + parsed.textureFileName;
    }
    const std::size_t dot = sheet.rfind('.');
    return (dot == std::string::npos ? sheet : sheet.substr(0, dot)) + ".png";
}

// "" when the sheet and its picture can be read, else what is wrong with them.
std::string checkSheet(const std::string& dir, const std::string& sheet) {
    std::string text;
    if (!readFile(dir + "/" + sheet, text))
        return "the sheet " + sheet + " named by Config/gather.json is missing";
    // The game's own readers, with what they would log taken into the one message.
    std::string reason;
    const eng::LogLevel level = eng::getLogLevel();
    eng::setLogLevel(eng::LogLevel::Silent);
    eng::setLogSink([&reason](eng::LogLevel lineLevel, const std::string& line) {
        if (lineLevel >= eng::LogLevel::Warning && reason.empty())
            reason = line;
    });
    const eng::SpriteSheet parsed = eng::parseSpriteSheet(text, sheet);
    std::string problem;
    if (parsed.error != eng::SheetError::None && parsed.error != eng::SheetError::BadFrame) {
        problem = "the sheet " + sheet + " is damaged (" + eng::sheetErrorName(parsed.error) + ")";
    } else {
        const std::string picture = sheetPicture(sheet, parsed);
        std::string bytes;
        eng::Image image;
        if (!readFile(dir + "/" + picture, bytes)) {
            problem = "the picture " + picture + " of the sheet " + sheet + " is missing";
        } else if (bytes.empty()) {
            problem = "the picture " + picture + " of the sheet " + sheet + " is empty";
        } else if (!image.initWithPngData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture)) {
            // The reader says what is wrong after naming the file: "Image: "<file>" is damaged (…)".
            const std::string named = "\"" + picture + "\" ";
            const std::size_t at = reason.find(named);
            problem = "the picture " + picture + " of the sheet " + sheet + " " +
                      (at == std::string::npos ? "is not a readable PNG" : reason.substr(at + named.size()));
        }
    }
    eng::setLogSink(nullptr);
    eng::setLogLevel(level);
    return problem;
}

}  // namespace

bool ResourceFolder::isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ResourceFolder::executableDir() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    const std::string exe(path, static_cast<std::size_t>(length));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash);
}

std::vector<std::string> ResourceFolder::candidates(const std::string& executableDir) {
    std::vector<std::string> list;
    if (!executableDir.empty()) {
        list.push_back(executableDir + "/Resources");
        list.push_back(executableDir + "/../Resources");
        list.push_back(executableDir + "/../../Resources");
    }
#ifdef POMERLE_BUILD_RESOURCES
    list.push_back(POMERLE_BUILD_RESOURCES);
#endif
    return list;
}

std::string ResourceFolder::find(const std::string& executableDir) {
    for (const std::string& candidate : candidates(executableDir)) {
        if (isFolder(candidate))
            return candidate;
    }
    return "";
}

std::string ResourceFolder::check(const std::string& dir) {
    if (!isFolder(dir))
        return dir + " is not a folder";
    rapidjson::Document gather;
    for (const char* name : kStartupFiles) {
        std::string text;
        if (!readFile(dir + "/" + name, text))
            return name + std::string(" is missing");
        if (text.empty())
            return name + std::string(" is empty");
        if (endsWith(name, ".plist")) {
            const std::string problem = checkSheet(dir, name);
            if (!problem.empty())
                return problem;
        }
        if (!endsWith(name, ".json"))
            continue;
        rapidjson::Document document;
        const eng::JsonParseResult parsed = eng::parseJson(text, document);
        if (!parsed.ok()) {
            std::string reason = parsed.message;
            if (!reason.empty() && reason.back() == '.')
                reason.pop_back();
            return name + std::string(" is not valid JSON (") + reason + " at offset " +
                   std::to_string(parsed.offset) + ")";
        }
        if (std::string(name) == "Config/gather.json")
            gather.Swap(document);
    }
    if (!gather.IsArray())
        return "Config/gather.json is not a list of sheets";
    for (const auto& entry : gather.GetArray()) {
        if (!entry.IsObject() || !entry.HasMember("File") || !entry["File"].IsString()) {
            return "Config/gather.json has an entry without a \"File\" name";
        }
        const std::string problem = checkSheet(dir, entry["File"].GetString());
        if (!problem.empty())
            return problem;
    }
    return "";
}
