#include "ResourceFolder.h"

#include <rapidjson/document.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>

#include "core/FileUtils.h"
#include "core/JsonParse.h"
#include "core/Log.h"
#include "render/Image.h"
#include "render/SpriteSheetParser.h"

namespace {

// What the loading and home screens open before the player can see anything.
const char* const kStartupFiles[] = {
    "Config/gather.json",    "Config/Ani.json",        "Config/Item.json",
    "Config/Role.json",      "Config/messageBox.json", "Ani/background.plist",
    "Ani/background1.plist", "Ani/GameAnimation.json", "UI/UI_Home.json",
};

// As the game will read it: a pipe, a device or an oversized file is refused at once, never waited on.
bool readFile(const std::string& path, std::string& text) {
    return eng::FileUtils::readRegularFile(path, text);
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The picture a sheet draws from: the one its metadata names, beside it, else the sheet's own
// name with ".png" (as the sprite-frame cache finds it).
std::string sheetPicture(const std::string& sheet, const eng::SpriteSheet& parsed) {
    if (!parsed.textureFileName.empty()) {
        const std::size_t slash = sheet.rfind('/');
        // With sheet "Ani/a.plist" and texture "b.png", slash is 3 and the first four characters
        // stay, giving "Ani/b.png".
        return (slash == std::string::npos ? "" : sheet.substr(0, slash + 1)) + parsed.textureFileName;
    }
    const std::size_t dot = sheet.rfind('.');
    return (dot == std::string::npos ? sheet : sheet.substr(0, dot)) + ".png";
}

uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// "" when `bytes` is a whole PNG: the signature, the header first, every chunk complete and
// matching its checksum, picture data, and the end marker. Checking the chunks' checksums finds
// a file cut short or damaged since it was written for the cost of reading it, without inflating
// and premultiplying every page before the window can open. The picture's size goes to
// `width` and `height`.
std::string pngProblem(const std::string& bytes, uint32_t& width, uint32_t& height) {
    const uint32_t kMaxSide = static_cast<uint32_t>(eng::Image::kMaxSide);
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.compare(0, 8, kSignature, 8) != 0)
        return "it does not start as a PNG does";
    bool pictureData = false;
    for (std::size_t at = 8;;) {
        if (bytes.size() - at < 12)
            return "it ends early";
        const uint32_t length = bigEndian32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12)
            return "it ends early, in its " + type + " chunk";
        const auto* chunk = reinterpret_cast<const Bytef*>(bytes.data() + at + 4);
        if (crc32(0L, chunk, length + 4) != bigEndian32(bytes, at + 8 + length))
            return "its " + type + " chunk is damaged";
        if (at == 8) {
            if (type != "IHDR" || length != 13)
                return "it has no header";
            width = bigEndian32(bytes, at + 8);
            height = bigEndian32(bytes, at + 12);
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
                return "its header gives a size of " + std::to_string(width) + " x " + std::to_string(height);
        }
        pictureData = pictureData || type == "IDAT";
        if (type == "IEND")
            return pictureData ? "" : "it holds no picture";
        at += 12 + length;
    }
}

// "" when every frame of the sheet lies on a picture of that size, else the first that does not.
std::string frameOutside(const eng::SpriteSheet& sheet, uint32_t width, uint32_t height) {
    for (const eng::SheetFrame& frame : sheet.frames) {
        const float across = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
        const float down = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
        if (frame.rect.origin.x + across > static_cast<float>(width) ||
            frame.rect.origin.y + down > static_cast<float>(height))
            return frame.name;
    }
    return "";
}

// "" when the sheet and its picture can be read, else what is wrong with them.
std::string checkSheet(const std::string& dir, const std::string& sheet) {
    std::string text;
    if (!readFile(dir + "/" + sheet, text))
        return "the sheet " + sheet + " named by Config/gather.json is missing";
    // The sheet reader logs what it skips; the check says it in its own one line.
    const eng::LogLevel level = eng::getLogLevel();
    eng::setLogLevel(eng::LogLevel::Silent);
    const eng::SpriteSheet parsed = eng::parseSpriteSheet(text, sheet);
    eng::setLogLevel(level);
    if (parsed.error != eng::SheetError::None && parsed.error != eng::SheetError::BadFrame)
        return "the sheet " + sheet + " is damaged (" + eng::sheetErrorName(parsed.error) + ")";
    const std::string picture = sheetPicture(sheet, parsed);
    const std::string named = "the picture " + picture + " of the sheet " + sheet;
    std::string bytes;
    if (!readFile(dir + "/" + picture, bytes))
        return named + " is missing";
    if (bytes.empty())
        return named + " is empty";
    uint32_t width = 0;
    uint32_t height = 0;
    const std::string problem = pngProblem(bytes, width, height);
    if (!problem.empty())
        return named + " is not a readable PNG (" + problem + ")";
    const std::string outside = frameOutside(parsed, width, height);
    if (!outside.empty())
        return named + " is " + std::to_string(width) + " x " + std::to_string(height) +
               ", too small for its frame " + outside;
    return "";
}

}  // namespace

bool ResourceFolder::isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ResourceFolder::executableDir() {
    char path[4096];
    // readlink adds no terminator, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    const std::string exe(path, static_cast<std::size_t>(length));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash);
}

std::vector<std::string> ResourceFolder::candidates(const std::string& executableDir) {
    std::vector<std::string> list;
    // With an empty directory the first entry would become "/Resources", at the root of the file
    // system.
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
    // The first existing folder wins whatever it holds; a half-built one is not passed over for a
    // later candidate.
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
            // The reason continues with "at offset", so a closing full stop is dropped.
            if (!reason.empty() && reason.back() == '.')
                reason.pop_back();
            return name + std::string(" is not valid JSON (") + reason + " at offset " +
                   std::to_string(parsed.offset) + ")";
        }
        // The document dies with this pass of the loop; swapping keeps its tree alive in gather
        // for the sheet loop below.
        if (std::string(name) == "Config/gather.json")
            gather.Swap(document);
    }
    if (!gather.IsArray())
        return "Config/gather.json is not a list of sheets";
    for (const auto& entry : gather.GetArray()) {
        // The order matters: HasMember needs an object, and the lookup by name needs a member that
        // exists.
        if (!entry.IsObject() || !entry.HasMember("File") || !entry["File"].IsString()) {
            return "Config/gather.json has an entry without a \"File\" name";
        }
        const std::string problem = checkSheet(dir, entry["File"].GetString());
        if (!problem.empty())
            return problem;
    }
    return "";
}
