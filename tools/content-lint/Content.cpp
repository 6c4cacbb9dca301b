#include "Content.h"

#include <algorithm>
#include <cstdint>

#include "core/JsonParse.h"
#include "render/PngChunks.h"

namespace tools {

namespace {

// The folders the game adds to the search paths, after the Resources root itself.
const char* const kSearchPaths[] = {"", "UI/", "Ani/", "Config/"};

}  // namespace

std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

bool startsWith(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<std::string> stringsOf(const Json& object, const char* key) {
    std::vector<std::string> out;
    if (object.HasMember(key) && object[key].IsArray())
        for (const auto& v : object[key].GetArray())
            if (v.IsString())
                out.push_back(v.GetString());
    return out;
}

bool pngSize(const fs::path& path, int& width, int& height) {
    // The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height (big-endian).
    // A chunk claiming more than the file holds would make the game's decoder allocate that much.
    std::string head;
    std::string ignored;
    if (!readFile(path, head) || head.size() < 24 || head.compare(1, 3, "PNG") != 0 ||
        head.compare(12, 4, "IHDR") != 0 ||
        !eng::pngChunksFit(reinterpret_cast<const uint8_t*>(head.data()), head.size(), &ignored))
        return false;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    // PNG sizes are at most 2^31 - 1; anything else is no PNG.
    if (be32(16) == 0 || be32(20) == 0 || be32(16) > INT32_MAX || be32(20) > INT32_MAX)
        return false;
    width = static_cast<int>(be32(16));
    height = static_cast<int>(be32(20));
    return true;
}

void Content::problem(const std::string& file, const std::string& what) {
    const std::string line = file + ": " + what;
    if (std::find(sink_->begin(), sink_->end(), line) == sink_->end())
        sink_->push_back(line);
}

void Content::beginTable(const std::string& table, bool pending) {
    table_ = table;
    sink_ = pending ? &report_.warnings : &report_.problems;
}

void Content::endTable() {
    table_.clear();
    sink_ = &report_.problems;
}

std::string Content::resolve(const std::string& name) const {
    if (name.empty())
        return "";
    for (const char* p : kSearchPaths) {
        const std::string rel = std::string(p) + name;
        if (isFile(root_ / rel))
            return rel;
    }
    return "";
}

bool Content::fileExists(const std::string& rel) const {
    std::error_code ec;
    return fs::exists(root_ / rel, ec);
}

std::vector<std::string> Content::filesIn(const std::string& folder, const std::string& extension) const {
    std::vector<std::string> out;
    for (const fs::path& f : listFiles(root_ / folder))
        if (f.extension() == extension)
            out.push_back(relativeName(f, root_));
    return out;
}

bool Content::readText(const std::string& rel, std::string& text) {
    if (readFile(root_ / rel, text))
        return true;
    problem(rel, "cannot be read");
    return false;
}

bool Content::loadJson(const std::string& rel, rapidjson::Document& doc) {
    std::string text;
    if (!readText(rel, text))
        return false;
    const eng::JsonParseResult parsed = eng::parseJson(text, doc);
    if (!parsed.ok()) {
        problem(rel, "not valid JSON at offset " + std::to_string(parsed.offset) + ": " + parsed.message);
        return false;
    }
    return true;
}

const eng::ArmatureData* Content::findArmature(const std::string& file, const std::string& name) const {
    auto f = armatures.find(resolve(file));
    if (f == armatures.end())
        return nullptr;
    for (const eng::ArmatureData& a : f->second.armatures)
        if (a.name == name)
            return &a;
    return nullptr;
}

}  // namespace tools
