/*
 * Walks a resource folder and lists, as lines of text, references that lead nowhere and values
 * outside the limits set here. Linter::run loads sprite sheets, particles, layouts and armatures
 * into maps keyed by name or path, then checks sounds and configuration records, and applies the
 * JSON rule tables last. The order matters: a lookup in a map that is still empty fails, so a
 * loader moved too late turns valid references into problems. Findings pass through problem() to
 * the list sink_ points at, which is the problems list except while a pending rule table is
 * applied, when it is the warnings. A finding does not end the run; the item concerned is skipped
 * or kept so that later checks can go on.
 */
#include "ContentLint.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files.h"
#include "Plist.h"
#include "core/JsonParse.h"

namespace tools {

namespace {

using Json = rapidjson::Value;

// The folders the game adds to the search paths, after the Resources root itself.
const char* const kSearchPaths[] = {"", "UI/", "Ani/", "Config/"};
// The match is exact, case included. walkWidget stops at a type that is not in this list, so the
// widgets below it are not checked either; a widget type new to the layouts has to be added here
// first.
const char* const kWidgetTypes[] = {"Widget", "Layout", "ImageView", "Button", "Text", "LoadingBar"};
// Sound numbers run from 0 to 56. The SoundID check of the tools also lets -1 pass.
constexpr int kSoundCount = 57;

// A text shorter than the head compares unequal instead of failing, because compare clamps the
// length: "UI" does not start with "UI_". An empty head matches any text.
bool startsWith(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}
std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

// What the rule tables can ask of one movement: whether it loops and which frame events it fires.
// Event names form a set, so an event fired on several frames counts once.
struct Movement {
    bool loop = false;
    std::set<std::string> events;
};

// Movements by name. A name defined twice in the file keeps its first definition, since
// readArmature skips the later one.
struct Armature {
    std::map<std::string, Movement> movements;
};

// One record of a Config/Monster file, kept for the reach rules. The file and `at`, an index such
// as "[3]", are stored so that a problem found later can still point at the record.
struct Ailment {
    // `role` is the number in the monster file's name, and it is looked up as a role ID in
    // roleTools_. `type` doubles as the id of the tool that treats the ailment.
    std::string file, at;
    int role, scene, type;
};

// The three texts that lead from an animation ID to a movement: the armature file, the armature
// within it, and the movement within that. findArmature takes the first two.
struct AniRecord {
    std::string filePath, fileName, aniName;
};

// A widget of a layout, with what its size is made of: a given "size", else its picture's; and
// where it stands in its parent.
struct LayoutWidget {
    // `type` stays empty for a widget the walk refused, such as one of unknown type. Such a node
    // remains in the tree without name or children, so searches and the button checks pass over
    // it.
    std::string name, picture, type;
    // Tells a given size of 0 x 0 apart from no size at all; only in the latter case does
    // widgetSize turn to the picture.
    bool sized = false;
    double width = 0, height = 0;
    // These defaults apply when the layout file leaves a key out. The centre anchor is for
    // ordinary widgets; describePlace sets it to 0 for a "Layout" before it reads the file's own
    // anchor.
    double x = 0, y = 0, anchorX = 0.5, anchorY = 0.5, scaleX = 1, scaleY = 1;
    bool visible = true;
    // Kept in file order, which decides the match when two widgets share a name: findNamed returns
    // the first one it meets.
    std::vector<LayoutWidget> children;
};

// Integer list written as "{a,b,c}", split on commas as the game does.
bool parseIntList(const std::string& text, std::vector<int>& out) {
    std::string body = text;
    // Either brace may be missing, so "1,2" reads the same as "{1,2}".
    if (!body.empty() && body.front() == '{')
        body.erase(0, 1);
    // Tested again for emptiness, because the text may have been a lone opening brace, and back()
    // on an empty string is undefined.
    if (!body.empty() && body.back() == '}')
        body.pop_back();
    // Clearing first lets callers reuse one vector for several keys without mixing their numbers.
    out.clear();
    size_t p = 0;
    // The bound is inclusive so that an empty part after the last comma is still seen. For "1,2,"
    // the size is 4, and p goes 0, 2, 4; the part at 4 is empty and the list is refused. With `<`
    // the stray comma would pass unnoticed.
    while (p <= body.size()) {
        // Without a further comma find returns npos, which min turns into the end of the text, so
        // the last number is cut out like the others.
        const size_t q = std::min(body.find(',', p), body.size());
        const std::string part = body.substr(p, q - p);
        if (part.find_first_not_of(" ") == std::string::npos) {
            // An empty part is allowed only when the whole body is empty: "{}" is a valid list of
            // no numbers, while "{1,,2}" and "{ }" are refused.
            if (!body.empty())
                return false;
        } else {
            char* end = nullptr;
            const long v = std::strtol(part.c_str(), &end, 10);
            while (end && *end == ' ') ++end;
            // Anything but spaces after the digits refuses the list, so "3x" is not read as 3. The
            // same test catches a part without digits, where strtol leaves `end` at the start of
            // the part.
            if (!end || *end != '\0')
                return false;
            out.push_back(static_cast<int>(v));
        }
        p = q + 1;
    }
    return true;
}

// Without exceptions: a name the system refuses (far too long, say) is simply no file.
bool isFile(const fs::path& path) {
    // The error_code overload reports failure through `ec` instead of throwing, and the result is
    // then false. The value of `ec` itself is not needed.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}
bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// "{{x,y},{w,h}}"; numbers beyond ±10^12 are refused, so sums of them cannot overflow.
bool parseFrameRect(const std::string& text, long long& x, long long& y, long long& w, long long& h) {
    // Walks the text with one pointer, matching a literal and then a number four times.
    // "{{2,4},{30,40}}" is eaten as "{{" 2, "," 4, "},{" 30, "," 40, which leaves "}}" for the
    // final test. The outputs are written as the walk goes, so after false they may be half filled
    // and must not be used.
    const char* at = text.c_str();
    long long* out[] = {&x, &y, &w, &h};
    const char* const before[] = {"{{", ",", "},{", ","};
    for (int i = 0; i < 4; ++i) {
        const size_t n = std::strlen(before[i]);
        if (std::strncmp(at, before[i], n) != 0)
            return false;
        at += n;
        char* end = nullptr;
        // strtoll reports overflow through errno but does not clear it on success, so a value left
        // by an earlier call would look like a range error here.
        errno = 0;
        *out[i] = std::strtoll(at, &end, 10);
        // `end == at` means no digits were found. The limit applies on both sides, so the x + w of
        // the page check stays within 2 * 10^12, far below what a long long holds.
        if (end == at || errno == ERANGE || *out[i] > 1000000000000LL || *out[i] < -1000000000000LL)
            return false;
        at = end;
    }
    // The comparison covers the rest of the text, so a missing brace or anything after the closing
    // pair refuses the rectangle.
    return std::strcmp(at, "}}") == 0;
}

// Takes the size from the first 24 bytes without decoding the picture. On false w and h are left
// as they were; loadSheets relies on that, since its page size then stays 0 and turns the bounds
// check off.
bool pngSize(const fs::path& path, int& w, int& h) {
    // The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height (big-endian).
    std::string head;
    // 24 bytes are the 8 of the signature, 4 of length, 4 of "IHDR" and 4 each for width and
    // height. The size test comes first because the reads at offsets 16 and 20 need those bytes to
    // exist.
    if (!readFile(path, head) || head.size() < 24 || head.compare(1, 3, "PNG") != 0 ||
        head.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // The cast to unsigned char matters: a plain char of 0x80 or more may be negative and
        // would set the upper bits of v. The bytes 00 00 02 80 give 2 * 256 + 128 = 640.
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    // PNG sizes are at most 2^31 - 1; anything else is no PNG.
    if (be32(16) == 0 || be32(20) == 0 || be32(16) > INT32_MAX || be32(20) > INT32_MAX)
        return false;
    w = static_cast<int>(be32(16));
    h = static_cast<int>(be32(20));
    return true;
}

// One object serves one run: the maps fill up as the loaders go and are not cleared. It must also
// stay where it was built, because sink_ points into its own report_.
class Linter {
public:
    Linter(const std::string& dir, const std::string& rulesDir) : root_(dir), rulesDir_(rulesDir) {}

    // Loads first, then checks. Layouts and armatures look up frames from loadSheets,
    // checkConfiguration needs the armatures, and applyRules reads what the earlier steps
    // gathered. A missing root ends the run with that single problem, so it does not bury the user
    // in follow-on reports.
    LintReport run() {
        std::error_code ec;
        if (!fs::is_directory(root_, ec)) {
            report_.problems.push_back(root_.string() + ": not a folder");
            return report_;
        }
        loadSheets();
        loadParticles();
        loadLayouts();
        loadArmatures();
        checkSounds();
        checkConfiguration();
        applyRules();
        return report_;
    }

private:
    // --- sounds ------------------------------------------------------------------------------

    // The game plays Ogg Vorbis only, and refuses anything else unplayed; the lint says so first.
    void checkSounds() {
        // Looks at the first four bytes, the mark of an Ogg page, not at the extension alone. An
        // unreadable file gets the same message, and one shorter than four bytes compares unequal.
        for (const std::string& rel : filesIn("Sound", ".ogg")) {
            std::string bytes;
            if (!readFile(root_ / rel, bytes) || bytes.compare(0, 4, "OggS") != 0)
                problem(rel, "not an Ogg Vorbis file");
        }
    }

    // The one door for findings made by the checks. A line already in the current list is dropped,
    // so several rules that ask for the same thing in one table do not repeat it. The comparison
    // is per list: the same line may stand once in problems and once in warnings.
    void problem(const std::string& file, const std::string& what) {
        const std::string line = file + ": " + what;
        if (std::find(sink_->begin(), sink_->end(), line) == sink_->end())
            sink_->push_back(line);
    }

    // Turns a name as the content files write it into a path relative to the root, or "" when no
    // search path has it. The first hit wins, so "a.png" in the root hides "UI/a.png". The result
    // has the same form as the keys of sheets_ and armatures_, and "" is not a key there, so
    // callers can pass it straight to count().
    std::string resolve(const std::string& name) const {
        if (name.empty())
            return "";
        std::error_code ec;
        for (const char* p : kSearchPaths) {
            const std::string rel = std::string(p) + name;
            if (fs::is_regular_file(root_ / rel, ec))
                return rel;
        }
        return "";
    }
    // A frame name comes before a file, as in widgetSize. This needs loadSheets to have run;
    // before that, pictures packed in a sheet would be reported as missing.
    bool pictureExists(const std::string& name) const {
        return frames_.count(name) || !resolve(name).empty();
    }

    // Reports the failure itself, so callers just skip the file on false and add no message of
    // their own.
    bool loadJson(const std::string& rel, rapidjson::Document& doc) {
        std::string text;
        if (!readFile(root_ / rel, text)) {
            problem(rel, "cannot be read");
            return false;
        }
        const eng::JsonParseResult parsed = eng::parseJson(text, doc);
        if (!parsed.ok()) {
            problem(rel, "not valid JSON at offset " + std::to_string(parsed.offset) + ": " + parsed.message);
            return false;
        }
        return true;
    }

    // The extension is compared exactly, so ".PNG" is not ".png". The names returned are relative
    // to the root, not to `folder`, which lets them serve as map keys and in messages.
    std::vector<std::string> filesIn(const std::string& folder, const std::string& extension) const {
        std::vector<std::string> out;
        for (const fs::path& f : listFiles(root_ / folder))
            if (f.extension() == extension)
                out.push_back(relativeName(f, root_));
        return out;
    }

    // --- sprite sheets -----------------------------------------------------------------------

    void loadSheets() {
        // The search starts at the root because sheets may lie in any folder. Emitters share the
        // .plist extension, so those under Particles/ are left to loadParticles; here they would
        // be reported for lacking "frames".
        for (const std::string& rel : filesIn("", ".plist")) {
            if (startsWith(rel, "Particles/"))
                continue;
            PlistValue plist;
            std::string error;
            if (!parsePlistFile((root_ / rel).string(), plist, error)) {
                problem(rel, error);
                continue;
            }
            const PlistValue* frames = plist.isDict() ? plist.find("frames") : nullptr;
            if (!frames || !frames->isDict()) {
                problem(rel, "a sprite sheet needs a \"frames\" dict");
                continue;
            }
            // Recorded before the page is looked at, so a sheet with a bad page still counts as
            // present. Otherwise the armatures and gather records that use it would be reported
            // too.
            sheets_.insert(rel);
            // The page: metadata.textureFileName (else the sheet's own name with .png), beside the
            // sheet first, then through the search paths.
            const PlistValue* meta = plist.find("metadata");
            const PlistValue* texture = meta && meta->isDict() ? meta->find("textureFileName") : nullptr;
            // For "UI/menu.plist" without metadata the page name is "menu.png", and "UI/menu.png"
            // is tried before the search paths. A textureFileName that is not a string is treated
            // as absent.
            const std::string pageName = texture && texture->kind == PlistValue::Kind::String
                                             ? texture->text
                                             : fs::path(rel).stem().string() + ".png";
            std::string page = (fs::path(rel).parent_path() / pageName).generic_string();
            if (!isFile(root_ / page))
                page = resolve(pageName);
            // Stays 0 x 0 unless the page is read. The bounds check below asks for pageW > 0, so a
            // missing page gives one problem and not one for each frame.
            int pageW = 0, pageH = 0;
            if (page.empty())
                problem(rel, "page picture " + quote(pageName) + " not found");
            else if (!pngSize(root_ / page, pageW, pageH))
                problem(rel, "page picture " + quote(pageName) + " is not a readable PNG");
            for (const auto& [name, frame] : frames->dict) {
                const PlistValue* rect = frame.isDict() ? frame.find("frame") : nullptr;
                // Read wide, so that no number a file can hold overflows the bounds check.
                long long x = 0, y = 0, w = 0, h = 0;
                if (!rect || rect->kind != PlistValue::Kind::String ||
                    !parseFrameRect(rect->text, x, y, w, h)) {
                    problem(rel, "frame " + quote(name) + " has no \"frame\" rectangle");
                    continue;
                }
                // The rectangle holds the upright size, while a rotated frame lies on its side in
                // the page. {{480,0},{100,30}} on a 512 x 512 page ends at 480 + 30 = 510 when
                // rotated and fits; unswapped it would seem to end at 580.
                const PlistValue* rotated = frame.find("rotated");
                if (rotated && rotated->kind == PlistValue::Kind::Bool && rotated->flag)
                    std::swap(w, h);
                // Touching the right or lower edge is allowed: a frame at x 500 that is 12 wide
                // fits a page of 512. A width or height of zero is reported as well.
                if (pageW > 0 && (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > pageW || y + h > pageH))
                    problem(rel, "frame " + quote(name) + " " + rect->text + " lies outside its " +
                                     std::to_string(pageW) + "x" + std::to_string(pageH) + " page");
                // Optional: without a readable "{w,h}" the frame has no entry in frameSizes_, and
                // widgetSize then looks for a file of that name. Both numbers must be read, hence
                // the comparison with 2.
                const PlistValue* source = frame.find("sourceSize");
                int sw = 0, sh = 0;
                if (source && source->kind == PlistValue::Kind::String &&
                    std::sscanf(source->text.c_str(), "{%d,%d}", &sw, &sh) == 2)
                    frameSizes_[name] = {sw, sh};
                // emplace keeps the first owner, so the message for a later duplicate can name the
                // sheet that had the frame first. Frame names share one space across the sheets.
                auto [it, fresh] = frames_.emplace(name, rel);
                if (!fresh)
                    problem(rel, "frame " + quote(name) + " is also in " + it->second);
            }
        }
    }

    // --- particles ---------------------------------------------------------------------------

    void loadParticles() {
        for (const std::string& rel : filesIn("Particles", ".plist")) {
            PlistValue plist;
            std::string error;
            if (!parsePlistFile((root_ / rel).string(), plist, error)) {
                problem(rel, error);
                continue;
            }
            if (!plist.isDict()) {
                problem(rel, "an emitter needs a <dict> root");
                continue;
            }
            checkEmitterValues(rel, plist);
            const PlistValue* texture = plist.find("textureFileName");
            // An emitter without a textureFileName is accepted; one that has the key must name a
            // picture that exists.
            if (!texture)
                continue;
            if (texture->kind != PlistValue::Kind::String) {
                problem(rel, "textureFileName must be a string");
                continue;
            }
            // Looks beside the emitter first and then through the search paths, the same order as
            // for sheet pages. An empty name is refused outright, as it would otherwise stand for
            // the folder itself.
            const fs::path beside = fs::path(rel).parent_path() / texture->text;
            if (texture->text.empty() ||
                (!isFile(root_ / beside) && resolve(texture->text).empty()))
                problem(rel, "textureFileName " + quote(texture->text) + " not found");
        }
    }

    // Values the particle loader refuses (the whole file is then unusable).
    void checkEmitterValues(const std::string& rel, const PlistValue& plist) {
        static const int kBlend[] = {0, 1, 768, 769, 770, 771, 772, 773, 774, 775};
        // Returns true only when the key is there and is a number, and v is meaningful only then.
        // An absent key is no problem; a value of another kind is reported here, and the range
        // test of the caller is skipped.
        auto number = [&](const char* key, double& v) {
            const PlistValue* p = plist.find(key);
            if (!p)
                return false;
            if (p->isNumber()) {
                v = p->number;
                return true;
            }
            problem(rel, std::string(key) + ": must be a number");
            return false;
        };
        // Shared by the tests below. That works because each of them reads v only after number()
        // has returned true and set it.
        double v = 0;
        for (const char* key : {"blendFuncSource", "blendFuncDestination"})
            if (number(key, v) &&
                std::find(std::begin(kBlend), std::end(kBlend), static_cast<int>(v)) == std::end(kBlend))
                problem(rel, std::string(key) + ": " + std::to_string(static_cast<int>(v)) +
                                 " is not a blend factor");
        // The comparison uses the unrounded value, so 0.5 is refused although the message prints
        // it cut to an integer, as 0.
        if (number("emitterType", v) && v != 0 && v != 1)
            problem(rel, "emitterType: " + std::to_string(static_cast<int>(v)) + " is neither 0 nor 1");
        if (number("positionType", v) && (v < 0 || v > 2))
            problem(rel, "positionType: " + std::to_string(static_cast<int>(v)) + " is not 0, 1 or 2");
        if (number("maxParticles", v) && v < 0)
            problem(rel, "maxParticles: must not be negative");
    }

    // --- layouts -----------------------------------------------------------------------------

    void loadLayouts() {
        std::vector<std::string> files = filesIn("UI", ".json");
        // Layouts may also lie directly in the root, where the "UI_" prefix tells them from other
        // JSON files. The parent_path test keeps out files from deeper folders, which a listing of
        // the root can contain.
        for (const fs::path& f : listFiles(root_))
            if (f.parent_path() == root_ && startsWith(f.filename().string(), "UI_") &&
                f.extension() == ".json")
                files.push_back(relativeName(f, root_));
        for (const std::string& rel : files) {
            rapidjson::Document doc;
            if (!loadJson(rel, doc))
                continue;
            if (!doc.IsObject() || !doc.HasMember("root") || !doc["root"].IsObject()) {
                problem(rel, "a layout needs a \"root\" widget");
                continue;
            }
            const std::string file = fs::path(rel).filename().string();
            // The maps are keyed by bare file name, as the rule tables write it: "UI/Main.json" is
            // stored under "Main.json". Both entries exist before the walk starts, so a layout
            // whose root is refused is known but has no widgets, and rules that need one of its
            // widgets will say so.
            walkWidget(rel, doc["root"], "root", layouts_[file], &layoutTrees_[file]);
        }
    }

    // The game cuts widget trees at this depth; so does the walk, which keeps its stack small.
    static constexpr int kMaxWidgetDepth = 32;

    // Checks one widget and its children, and fills two views of the layout: `names` gives a type
    // by widget name, and `tree` keeps sizes, places and nesting for the path rules. `path` is the
    // position in the JSON, such as root.children[2], and is used in messages.
    void walkWidget(const std::string& rel, const Json& w, const std::string& path,
                    std::map<std::string, std::string>& names, LayoutWidget* tree, int depth = 1) {
        // The root counts as depth 1, so 32 levels are walked and the first widget on level 33 is
        // reported. Returning here also bounds the recursion whatever the file holds.
        if (depth > kMaxWidgetDepth) {
            problem(rel, path + ": widgets nested deeper than " + std::to_string(kMaxWidgetDepth) + " levels");
            return;
        }
        const std::string type = w.HasMember("type") && w["type"].IsString() ? w["type"].GetString() : "";
        if (std::find(std::begin(kWidgetTypes), std::end(kWidgetTypes), type) == std::end(kWidgetTypes)) {
            problem(rel, path + ": unknown widget type " + quote(type));
            return;
        }
        if (w.HasMember("name") && w["name"].IsString()) {
            // emplace keeps the first widget of a name in walk order, parents before children, so
            // the type rules for a plain name look at that one.
            names.emplace(w["name"].GetString(), type);
            tree->name = w["name"].GetString();
        }
        // Has to be set before describePlace, which picks the default anchor by type.
        tree->type = type;
        describeSize(w, *tree);
        describePlace(w, *tree);
        for (const char* key : {"image", "normal", "pressed", "disabled"}) {
            if (!w.HasMember(key))
                continue;
            const Json& v = w[key];
            if (!v.IsString()) {
                problem(rel, path + "." + key + ": must be a string");
            } else if (v.GetStringLength() > 0 && !pictureExists(v.GetString())) {
                problem(rel, path + "." + key + ": picture " + quote(v.GetString()) + " not found");
            }
        }
        if (!w.HasMember("children"))
            return;
        if (!w["children"].IsArray()) {
            problem(rel, path + ".children: must be an array");
            return;
        }
        const Json& children = w["children"];
        for (rapidjson::SizeType i = 0; i < children.Size(); ++i) {
            const std::string childPath = path + ".children[" + std::to_string(i) + "]";
            if (!children[i].IsObject()) {
                problem(rel, childPath + ": not a widget object");
                continue;
            }
            // The new node is at its final address only until the next emplace_back, which may
            // move the siblings. The pointer is safe to pass down because the call below adds to
            // that child's own list and is finished before the next child is appended.
            tree->children.emplace_back();
            walkWidget(rel, children[i], childPath, names, &tree->children.back(), depth + 1);
        }
    }

    // Takes a size only when "size" is a pair of numbers; otherwise `sized` stays false and the
    // picture decides. The loop runs over "image" and then "normal", so "normal" wins in a widget
    // that has both.
    static void describeSize(const Json& w, LayoutWidget& out) {
        if (w.HasMember("size") && w["size"].IsArray() && w["size"].Size() == 2 && w["size"][0].IsNumber() &&
            w["size"][1].IsNumber()) {
            out.sized = true;
            out.width = w["size"][0].GetDouble();
            out.height = w["size"][1].GetDouble();
        }
        for (const char* key : {"image", "normal"})
            if (w.HasMember(key) && w[key].IsString())
                out.picture = w[key].GetString();
    }

    static void describePlace(const Json& w, LayoutWidget& out) {
        // Leaves both targets alone unless the key holds exactly two numbers, which is what lets
        // the defaults set before it stand.
        auto pair = [&](const char* key, double& a, double& b) {
            if (w.HasMember(key) && w[key].IsArray() && w[key].Size() == 2 && w[key][0].IsNumber() &&
                w[key][1].IsNumber()) {
                a = w[key][0].GetDouble();
                b = w[key][1].GetDouble();
            }
        };
        // Before the "anchor" key is read, so that a value given in the file still replaces this
        // default.
        if (out.type == "Layout")
            out.anchorX = out.anchorY = 0;
        pair("position", out.x, out.y);
        pair("anchor", out.anchorX, out.anchorY);
        // A scale may be one number for both axes or a pair. At most one of the two readings
        // applies, since a value cannot be both a number and an array.
        if (w.HasMember("scale") && w["scale"].IsNumber())
            out.scaleX = out.scaleY = w["scale"].GetDouble();
        pair("scale", out.scaleX, out.scaleY);
        if (w.HasMember("visible") && w["visible"].IsBool())
            out.visible = w["visible"].GetBool();
    }

    // --- armatures ---------------------------------------------------------------------------

    void loadArmatures() {
        // Spans the files of the whole loop, because armature names must be unique across them.
        // Declared inside the loop it would find duplicates within one file only.
        std::map<std::string, std::string> owner;  // armature name -> file
        for (const std::string& rel : filesIn("Ani", ".json")) {
            rapidjson::Document doc;
            if (!loadJson(rel, doc))
                continue;
            if (!doc.IsObject() || !doc.HasMember("armatures") || !doc["armatures"].IsArray()) {
                problem(rel, "an armature file needs an \"armatures\" array");
                continue;
            }
            // Creates the entry even when the file turns out to hold no usable armature. Later
            // checks can then tell a file that is missing from an armature that is missing within
            // it.
            auto& file = armatures_[rel];
            if (doc.HasMember("sheets") && doc["sheets"].IsArray()) {
                const Json& sheets = doc["sheets"];
                for (rapidjson::SizeType i = 0; i < sheets.Size(); ++i) {
                    const std::string sheet = sheets[i].IsString() ? sheets[i].GetString() : "";
                    // resolve gives "" for an unknown or non-string sheet, and that is not in
                    // sheets_. A file that exists but was refused by loadSheets is also reported
                    // here as not found.
                    if (!sheets_.count(resolve(sheet)))
                        problem(rel, "sheets[" + std::to_string(i) + "]: sprite sheet " + quote(sheet) +
                                         " not found");
                }
            }
            const Json& list = doc["armatures"];
            for (rapidjson::SizeType a = 0; a < list.Size(); ++a) {
                const std::string path = "armatures[" + std::to_string(a) + "]";
                const Json& arm = list[a];
                if (!arm.IsObject() || !arm.HasMember("name") || !arm["name"].IsString()) {
                    problem(rel, path + ": armature without a name");
                    continue;
                }
                const std::string name = arm["name"].GetString();
                auto [it, fresh] = owner.emplace(name, rel);
                if (!fresh) {
                    problem(rel, path + ": armature " + quote(name) + " is also in " + it->second);
                    continue;
                }
                // Stored under the file that defined the name first. A duplicate in another file
                // was skipped above, so findArmature does not find it under that second file.
                file[name] = readArmature(rel, path, arm);
            }
        }
    }

    // Used for bones and for movement keys alike. Displays must be sprite frames, so a loose
    // picture file is not enough here, unlike in layouts. No display and an empty one are both
    // fine.
    void checkDisplay(const std::string& rel, const std::string& path, const Json& obj) {
        if (!obj.HasMember("display"))
            return;
        const Json& d = obj["display"];
        if (!d.IsString()) {
            problem(rel, path + ".display: must be a string");
        } else if (d.GetStringLength() > 0 && !frames_.count(d.GetString())) {
            problem(rel, path + ".display: sprite frame " + quote(d.GetString()) + " not found");
        }
    }

    // Reads the bones first, because the movements are checked against the finished set of bone
    // names. Problems are reported on the way, and what is returned holds the movements that have
    // a usable, unique name.
    Armature readArmature(const std::string& rel, const std::string& path, const Json& arm) {
        Armature out;
        std::vector<std::string> boneOrder;
        std::set<std::string> bones;
        if (arm.HasMember("bones") && arm["bones"].IsArray()) {
            const Json& list = arm["bones"];
            for (rapidjson::SizeType b = 0; b < list.Size(); ++b) {
                const std::string bp = path + ".bones[" + std::to_string(b) + "]";
                const Json& bone = list[b];
                if (!bone.IsObject() || !bone.HasMember("name") || !bone["name"].IsString()) {
                    problem(rel, bp + ": bone without a name");
                    continue;
                }
                const std::string name = bone["name"].GetString();
                // Inserted before the parent is looked at, which is why the parent test below
                // compares with the bone's own name too: a bone that names itself would otherwise
                // be found in the set.
                if (!bones.insert(name).second)
                    problem(rel, bp + ": bone " + quote(name) + " defined twice");
                boneOrder.push_back(name);
                if (bone.HasMember("parent") && bone["parent"].IsString()) {
                    const std::string parent = bone["parent"].GetString();
                    // Since the set holds just the bones read so far, a parent that comes later in
                    // the file is reported as well. The order "body", "arm" with parent "body"
                    // passes; the reverse does not.
                    if (!parent.empty() && (!bones.count(parent) || parent == name))
                        problem(rel, bp + ".parent: bone " + quote(parent) + " is not defined before it");
                }
                checkDisplay(rel, bp, bone);
            }
        }
        // Armatures without movements are allowed; the bones have been checked by then.
        if (!arm.HasMember("movements") || !arm["movements"].IsArray())
            return out;
        const Json& moves = arm["movements"];
        for (rapidjson::SizeType m = 0; m < moves.Size(); ++m) {
            const std::string mp = path + ".movements[" + std::to_string(m) + "]";
            const Json& mv = moves[m];
            if (!mv.IsObject() || !mv.HasMember("name") || !mv["name"].IsString()) {
                problem(rel, mp + ": movement without a name");
                continue;
            }
            const std::string name = mv["name"].GetString();
            if (out.movements.count(name)) {
                problem(rel, mp + ": movement " + quote(name) + " defined twice");
                continue;
            }
            Movement movement;
            movement.loop = mv.HasMember("loop") && mv["loop"].IsBool() && mv["loop"].GetBool();
            const bool hasLength =
                mv.HasMember("frames") && mv["frames"].IsInt() && mv["frames"].GetInt() >= 1;
            if (!hasLength)
                problem(rel, mp + ".frames: a movement needs a length of at least 1 frame");
            // With no valid length the limit becomes the largest int, so a movement that lacks
            // "frames" is reported once and not again for its keys and events.
            const int length = hasLength ? mv["frames"].GetInt() : INT32_MAX;
            // A key or event beyond the movement's length is dropped by the loader: its pose or
            // its event would silently never happen.
            auto frameInRange = [&](const std::string& path, const Json& o) {
                // The end is inclusive: in a movement of 10 frames, frame 10 passes and frame 11
                // is reported. IsInt is tested before GetInt, which asserts on other types.
                if (!o.HasMember("frame") || !o["frame"].IsInt() || o["frame"].GetInt() < 0 ||
                    o["frame"].GetInt() > length)
                    problem(rel, path + ".frame: missing or outside 0.." + std::to_string(length));
            };
            if (mv.HasMember("bones") && mv["bones"].IsObject()) {
                // Here "bones" is an object from bone name to an array of keys, unlike the
                // armature's own "bones", which is an array. An unknown bone is reported, and its
                // keys are still checked.
                for (auto it = mv["bones"].MemberBegin(); it != mv["bones"].MemberEnd(); ++it) {
                    const std::string bone = it->name.GetString();
                    const std::string kp = mp + ".bones." + bone;
                    if (!bones.count(bone))
                        problem(rel, kp + ": bone " + quote(bone) + " not in the armature");
                    if (!it->value.IsArray())
                        continue;
                    for (rapidjson::SizeType k = 0; k < it->value.Size(); ++k) {
                        if (!it->value[k].IsObject())
                            continue;
                        checkDisplay(rel, kp + "[" + std::to_string(k) + "]", it->value[k]);
                        frameInRange(kp + "[" + std::to_string(k) + "]", it->value[k]);
                    }
                }
            }
            if (mv.HasMember("events") && mv["events"].IsArray()) {
                const Json& events = mv["events"];
                for (rapidjson::SizeType e = 0; e < events.Size(); ++e) {
                    const std::string ep = mp + ".events[" + std::to_string(e) + "]";
                    const Json& ev = events[e];
                    if (!ev.IsObject() || !ev.HasMember("name") || !ev["name"].IsString()) {
                        problem(rel, ep + ": frame event without a name");
                        continue;
                    }
                    // Added before the frame check, so an event on a bad frame is reported for its
                    // frame alone and a rule table does not call it missing as well.
                    movement.events.insert(ev["name"].GetString());
                    frameInRange(ep, ev);
                    if (ev.HasMember("bone") && ev["bone"].IsString() && !bones.count(ev["bone"].GetString()))
                        problem(rel,
                                ep + ".bone: bone " + quote(ev["bone"].GetString()) + " not in the armature");
                }
            }
            // Reached also when keys or events had problems. Keeping the movement stops the
            // animations that use it from being reported as pointing at nothing.
            out.movements[name] = movement;
        }
        return out;
    }

    // Looks in one file, not across them, and returns null when the file or the name is unknown.
    // The pointer stays valid because the map does not move its elements and nothing is added once
    // loadArmatures is done.
    const Armature* findArmature(const std::string& file, const std::string& name) const {
        auto f = armatures_.find(resolve(file));
        if (f == armatures_.end())
            return nullptr;
        auto a = f->second.find(name);
        return a == f->second.end() ? nullptr : &a->second;
    }

    // --- configuration -----------------------------------------------------------------------

    // Array-of-records files: calls `fn(element, "[i]")` for each object; false if not there.
    template <typename Fn>
    bool forRecords(const std::string& rel, Fn fn) {
        // A file that is absent is not a problem here; a rule table that needs it can list it
        // under "files". True therefore means the file exists, not that its records were good.
        if (!pathExists(root_ / rel))
            return false;
        rapidjson::Document doc;
        if (!loadJson(rel, doc))
            return true;
        if (!doc.IsArray()) {
            problem(rel, "the root must be an array of records");
            return true;
        }
        for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
            const std::string at = "[" + std::to_string(i) + "]";
            if (!doc[i].IsObject()) {
                problem(rel, at + ": not an object");
                continue;
            }
            fn(doc[i], at);
        }
        return true;
    }

    // A missing or non-numeric value reads as 0 without a report, and a fraction is cut off, so
    // 3.7 gives 3. For animation IDs 0 means none, so a record without the key passes animationId.
    static int intOf(const Json& o, const char* key) {
        return o.HasMember(key) && o[key].IsNumber() ? static_cast<int>(o[key].GetDouble()) : 0;
    }

    // On false a problem has been reported and `out` is unchanged. An empty text passes, as long
    // as it is a string.
    bool text(const std::string& rel, const std::string& at, const Json& o, const char* key,
              std::string& out) {
        if (!o.HasMember(key) || !o[key].IsString()) {
            problem(rel, at + "." + key + ": missing (a text is required)");
            return false;
        }
        out = o[key].GetString();
        return true;
    }

    // With naAllowed the text "NA" stands for no picture. Without it "NA" is looked up like any
    // other name.
    void picture(const std::string& rel, const std::string& at, const Json& o, const char* key,
                 bool naAllowed) {
        std::string p;
        if (!text(rel, at, o, key, p))
            return;
        if (naAllowed && p == "NA")
            return;
        if (!pictureExists(p))
            problem(rel, at + "." + key + ": picture " + quote(p) + " not found");
    }

    // Lists are stored as one text such as "{1,2,3}", not as a JSON array. `out` is to be used
    // only after true, since a list refused halfway leaves the numbers read before the bad part.
    bool intList(const std::string& rel, const std::string& at, const Json& o, const char* key,
                 std::vector<int>& out) {
        std::string t;
        if (!text(rel, at, o, key, t))
            return false;
        if (!parseIntList(t, out)) {
            problem(rel, at + "." + key + ": " + quote(t) + " is not a list like \"{1,2,3}\"");
            return false;
        }
        return true;
    }

    // Needs ani_ to be filled, which is why Config/Ani.json is the first file checkConfiguration
    // reads. The ID 0 passes as no animation.
    void animationId(const std::string& rel, const std::string& at, int id) {
        if (id != 0 && !ani_.count(id))
            problem(rel, at + ": animation " + std::to_string(id) + " not in Config/Ani.json");
    }

    // The files are read in the order they lean on one another: animations, then tools, which name
    // animations, then roles, which name both, then the monster files. Each step fills the set
    // that the next ones look in.
    void checkConfiguration() {
        const std::string aniFile = "Config/Ani.json";
        forRecords(aniFile, [&](const Json& o, const std::string& at) {
            const int id = intOf(o, "ID");
            AniRecord r;
            // The single | is deliberate: it evaluates the three calls whatever they return, so a
            // record that lacks two texts gets two reports at once. With || the first failure
            // would hide the others.
            if (!text(aniFile, at, o, "FilePath", r.filePath) |
                !text(aniFile, at, o, "FileName", r.fileName) | !text(aniFile, at, o, "AniName", r.aniName))
                return;
            // Added before the armature is looked up, so a record with a broken path still owns
            // its ID. The tools and roles that use the ID are then not reported for the same
            // mistake.
            if (!ani_.emplace(id, r).second) {
                problem(aniFile, at + ": ID " + std::to_string(id) + " used twice");
                return;
            }
            if (!armatures_.count(resolve(r.filePath))) {
                problem(aniFile, at + ".FilePath: armature file " + quote(r.filePath) + " not found");
                return;
            }
            const Armature* arm = findArmature(r.filePath, r.fileName);
            if (!arm) {
                problem(aniFile, at + ".FileName: armature " + quote(r.fileName) + " not in " + r.filePath);
            } else if (!arm->movements.count(r.aniName)) {
                problem(aniFile,
                        at + ".AniName: movement " + quote(r.aniName) + " not in armature " + r.fileName);
            }
        });

        const std::string itemFile = "Config/Item.json";
        forRecords(itemFile, [&](const Json& o, const std::string& at) {
            const int id = intOf(o, "ID");
            if (items_.count(id)) {
                problem(itemFile, at + ": ID " + std::to_string(id) + " used twice");
                return;
            }
            // Stored before the pictures and lists are checked, so a tool with a bad picture still
            // exists for roles and ailments.
            items_[id] = {intOf(o, "scene"), intOf(o, "MonsterTpye")};
            picture(itemFile, at, o, "Image", false);
            picture(itemFile, at, o, "Tips", true);
            picture(itemFile, at, o, "ProgressTips", true);
            std::vector<int> list;
            // The vector serves both keys. That is sound because parseIntList clears it, and a key
            // that fails does not have its loop run.
            if (intList(itemFile, at, o, "SoundID", list))
                for (int s : list)
                    if (s < -1 || s >= kSoundCount)
                        problem(itemFile, at + ".SoundID: sound " + std::to_string(s) + " does not exist");
            if (intList(itemFile, at, o, "AniID", list))
                for (int a : list) animationId(itemFile, at + ".AniID", a);
        });

        const std::string roleFile = "Config/Role.json";
        forRecords(roleFile, [&](const Json& o, const std::string& at) {
            const int id = intOf(o, "ID");
            if (!roleIds_.insert(id).second) {
                problem(roleFile, at + ": ID " + std::to_string(id) + " used twice");
                return;
            }
            for (const char* key : {"CheckImg", "unCheckImg", "clothesImg", "underwearImg", "clothesYinImg",
                                    "underwearYinImg", "completeImg"})
                picture(roleFile, at, o, key, false);
            std::vector<int> list;
            if (intList(roleFile, at, o, "Ani", list)) {
                // A wrong count does not stop the check; the animations that are listed are still
                // looked up.
                if (list.size() != 5)
                    problem(roleFile, at + ".Ani: needs 5 expressions, has " + std::to_string(list.size()));
                for (int a : list) animationId(roleFile, at + ".Ani", a);
            }
            for (const char* key : {"ItemID", "ItemID_Neike", "ItemID_Heci"}) {
                if (!intList(roleFile, at, o, key, list))
                    continue;
                // Kept even when some of its tools do not exist, as the reach and roleToolLists
                // rules work on the list as written.
                roleTools_[id][key] = list;
                // Without any tool loaded each number would be reported as missing, which would
                // say nothing beyond Item.json being absent or unusable.
                if (items_.empty())
                    continue;
                for (int item : list)
                    if (!items_.count(item))
                        problem(roleFile, at + "." + key + ": tool " + std::to_string(item) +
                                              " not in Config/Item.json");
            }
        });

        for (int role = 0; role < 6; ++role) {
            const std::string file = "Config/Monster" + std::to_string(role) + ".json";
            // A fresh set for each role file: the same scene, type and ID may appear in Monster0
            // and Monster1, but not twice in one of them.
            std::set<std::tuple<int, int, int>> seen;
            forRecords(file, [&](const Json& o, const std::string& at) {
                const int scene = intOf(o, "SceneID"), type = intOf(o, "Type"), id = intOf(o, "ID");
                std::string pic;
                // "null": an ailment without a picture (an armature or a hit area only).
                if (text(file, at, o, "Picture", pic) && pic != "null" && !frames_.count(pic))
                    problem(file, at + ".Picture: sprite frame " + quote(pic) + " not found");
                animationId(file, at + ".AniID", intOf(o, "AniID"));
                if (!seen.insert({scene, type, id}).second)
                    problem(file, at + ": ailment ID " + std::to_string(id) + " used twice in scene " +
                                      std::to_string(scene) + ", type " + std::to_string(type));
                if (items_.empty())
                    return;
                // The screens hand an ailment to the tool whose id is its type.
                auto tool = items_.find(type);
                // Two conditions: the ailment type must exist as a tool ID, and that tool must
                // treat this very type. Type 12 needs tool 12 with monster type 12; a tool 12 set
                // to type 7 is reported.
                if (tool == items_.end() || tool->second.second != type) {
                    problem(file, at + ".Type: no tool treats type " + std::to_string(type));
                    return;
                }
                // Reached only by ailments that have a matching tool, so the reach rules do not
                // report a second time a type that nothing treats.
                ailments_.push_back({file, at, role, scene, type});
            });
        }

        const std::string messageFile = "Config/messageBox.json";
        if (pathExists(root_ / messageFile)) {
            rapidjson::Document doc;
            if (loadJson(messageFile, doc)) {
                if (!doc.IsObject())
                    problem(messageFile, "the root must be an object of texts");
                else
                    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
                        // Just entries with a string value count as texts, so a rule that asks for
                        // a message with another kind of value finds it missing.
                        if (m->value.IsString())
                            messages_.insert(m->name.GetString());
                        else
                            problem(messageFile, quote(m->name.GetString()) + ": a text must be a string");
                    }
            }
        }

        const std::string gatherFile = "Config/gather.json";
        forRecords(gatherFile, [&](const Json& o, const std::string& at) {
            std::string sheet;
            if (!text(gatherFile, at, o, "File", sheet))
                return;
            if (!sheets_.count(resolve(sheet)))
                problem(gatherFile, at + ".File: sprite sheet " + quote(sheet) + " not found");
        });
    }

    // --- rule tables -------------------------------------------------------------------------

    void applyRules() {
        // Rule tables are one JSON object per file. They run last because they ask about what the
        // loaders and configuration checks have collected.
        for (const fs::path& f : listFiles(rulesDir_)) {
            if (f.extension() != ".json")
                continue;
            const std::string table = f.filename().string();
            std::string textBytes;
            rapidjson::Document doc;
            if (!readFile(f, textBytes) ||
                !eng::parseJson(textBytes, doc).ok() || !doc.IsObject()) {
                // Goes straight to the problems: the table could not be read, so whether it is
                // pending is unknown.
                report_.problems.push_back(f.string() + ": rule table is not a JSON object");
                continue;
            }
            const bool pending =
                doc.HasMember("pending") && doc["pending"].IsBool() && doc["pending"].GetBool();
            // A table marked "pending" describes content still to come, so what it misses is a
            // warning. The switch covers the single applyTable call and is undone right after it,
            // so the next table starts with problems again.
            sink_ = pending ? &report_.warnings : &report_.problems;
            ruleTable_ = table;
            applyTable(doc);
            sink_ = &report_.problems;
        }
    }

    // A problem found by a rule names the rule table, so that a missing widget reads as what
    // the screen needs, not as a damaged layout.
    void need(const std::string& file, const std::string& what) {
        problem(file, what + " (needed by " + ruleTable_ + ")");
    }

    // Elements that are not strings are passed over, and an absent key gives an empty list, so
    // callers can loop over optional parts of a table without testing for them.
    static std::vector<std::string> strings(const Json& doc, const char* key) {
        std::vector<std::string> out;
        if (doc.HasMember(key) && doc[key].IsArray())
            for (const auto& v : doc[key].GetArray())
                if (v.IsString())
                    out.push_back(v.GetString());
        return out;
    }

    // Each section of a table is optional and tested for its type before use. The sections do not
    // depend on one another, so their order affects only the order of the messages.
    void applyTable(const Json& doc) {
        for (const std::string& file : strings(doc, "files"))
            if (resolve(file).empty())
                need(file, "file not found");
        for (const std::string& frame : strings(doc, "frames"))
            if (!frames_.count(frame))
                need("sprite frames", "frame " + quote(frame) + " not found");
        for (const std::string& pic : strings(doc, "pictures"))
            if (!pictureExists(pic))
                need("pictures", "picture " + quote(pic) + " not found");

        if (doc.HasMember("layouts") && doc["layouts"].IsObject()) {
            for (auto l = doc["layouts"].MemberBegin(); l != doc["layouts"].MemberEnd(); ++l) {
                const std::string layout = l->name.GetString();
                auto it = layouts_.find(layout);
                // Not in layouts_ means either no such file or one the loader refused. Only the
                // first is reported here, which resolve tells apart.
                if (it == layouts_.end()) {
                    if (resolve(layout).empty())
                        need(layout, "file not found");
                    continue;  // a layout that is there but broken is reported by the general checks
                }
                if (!l->value.IsObject())
                    continue;
                for (auto w = l->value.MemberBegin(); w != l->value.MemberEnd(); ++w) {
                    const std::string name = w->name.GetString();
                    // {"Start": "Button"} asks for a widget of that type; any value that is not a
                    // string asks only that the widget exists.
                    const std::string type = w->value.IsString() ? w->value.GetString() : "*";
                    // A name with slashes is a path, each name searched below the previous one.
                    const LayoutWidget* byPath =
                        name.find('/') == std::string::npos ? nullptr : findWidget(layoutTrees_[layout], name);
                    auto found = it->second.find(name);
                    const bool exists = byPath != nullptr || found != it->second.end();
                    // The path match is preferred, then the flat one. found is dereferenced only
                    // when exists is true and byPath is null, and in that case it is a valid
                    // entry.
                    const std::string has = byPath != nullptr ? byPath->type : exists ? found->second : "";
                    if (!exists)
                        need(layout, "widget " + quote(name) + " not found");
                    else if (type != "*" && has != type)
                        need(layout, "widget " + quote(name) + " has type " + has + ", not " + type);
                }
            }
        }

        if (doc.HasMember("animations") && doc["animations"].IsArray()) {
            for (const auto& a : doc["animations"].GetArray()) {
                // Entries without an integer id are skipped silently, as there is no animation to
                // look up.
                if (!a.IsObject() || !a.HasMember("id") || !a["id"].IsInt())
                    continue;
                const int id = a["id"].GetInt();
                auto rec = ani_.find(id);
                if (rec == ani_.end()) {
                    need("Config/Ani.json", "animation " + std::to_string(id) + " not found");
                    continue;
                }
                const std::string where = "animation " + std::to_string(id);
                const AniRecord& r = rec->second;
                if (a.HasMember("movement") && a["movement"].IsString() &&
                    r.aniName != a["movement"].GetString())
                    need("Config/Ani.json", where + ": movement is " + quote(r.aniName) + ", must be " +
                                                quote(a["movement"].GetString()));
                if (a.HasMember("movementPrefix") && a["movementPrefix"].IsString() &&
                    !startsWith(r.aniName, a["movementPrefix"].GetString()))
                    need("Config/Ani.json", where + ": movement " + quote(r.aniName) + " must start with " +
                                                quote(a["movementPrefix"].GetString()));
                const Armature* arm = findArmature(r.filePath, r.fileName);
                // Without an armature there is no map to search, so mv becomes an empty iterator
                // just to give the expression one type. The test below checks arm first and so
                // does not compare or use it.
                auto mv = arm ? arm->movements.find(r.aniName) : decltype(arm->movements.end()){};
                if (!arm || mv == arm->movements.end())
                    continue;  // reported by the general checks
                // Absent means either will do: the rule applies only when the table gives a
                // boolean.
                if (a.HasMember("loop") && a["loop"].IsBool() && mv->second.loop != a["loop"].GetBool())
                    need(r.filePath, where + ": movement " + quote(r.aniName) +
                                         (a["loop"].GetBool() ? " must loop" : " must end, not loop"));
                for (const std::string& e : strings(a, "events"))
                    if (!mv->second.events.count(e))
                        need(r.filePath,
                             where + ": movement " + quote(r.aniName) + " has no frame event " + quote(e));
            }
        }

        if (doc.HasMember("armatures") && doc["armatures"].IsArray()) {
            for (const auto& a : doc["armatures"].GetArray()) {
                if (!a.IsObject() || !a.HasMember("file") || !a.HasMember("name"))
                    continue;
                const std::string file = a["file"].GetString(), name = a["name"].GetString();
                // A file that exists but is no valid armature file was reported on loading, so
                // only one that cannot be found is named here.
                if (!armatures_.count(resolve(file))) {
                    if (resolve(file).empty())
                        need(file, "file not found");
                    continue;
                }
                const Armature* arm = findArmature(file, name);
                if (!arm) {
                    need(file, "armature " + quote(name) + " not found");
                    continue;
                }
                for (const std::string& m : strings(a, "movements"))
                    if (!arm->movements.count(m))
                        need(file, "armature " + quote(name) + " has no movement " + quote(m));
                // Asks for at least one movement for each prefix, for content where the names go
                // on with a number or variant: "idle" is met by "idle2".
                for (const std::string& p : strings(a, "movementPrefixes")) {
                    const bool any = std::any_of(arm->movements.begin(), arm->movements.end(),
                                                 [&](const auto& m) { return startsWith(m.first, p); });
                    if (!any)
                        need(file, "armature " + quote(name) + " has no movement starting with " + quote(p));
                }
                // One movement with the event is enough, whichever it is; the "animations" section
                // is the place to tie an event to a certain movement.
                for (const std::string& e : strings(a, "events")) {
                    const bool any = std::any_of(arm->movements.begin(), arm->movements.end(),
                                                 [&](const auto& m) { return m.second.events.count(e) > 0; });
                    if (!any)
                        need(file, "armature " + quote(name) + " has no frame event " + quote(e));
                }
            }
        }

        if (doc.HasMember("sameSize") && doc["sameSize"].IsObject())
            applySameSizeRules(doc["sameSize"]);
        if (doc.HasMember("switches") && doc["switches"].IsObject())
            applySwitchRules(doc["switches"]);
        if (doc.HasMember("fullScreen") && doc["fullScreen"].IsObject())
            applyFullScreenRules(doc["fullScreen"]);
        if (doc.HasMember("touchTargets") && doc["touchTargets"].IsObject())
            applyTouchTargetRules(doc["touchTargets"]);
        if (doc.HasMember("config") && doc["config"].IsObject())
            applyConfigRules(doc["config"]);
        for (const std::string& id : strings(doc, "messages"))
            if (!messages_.count(id))
                need("Config/messageBox.json", "text " + quote(id) + " not found");
    }

    // A widget by path: each name is searched depth first below the previous match.
    static const LayoutWidget* findWidget(const LayoutWidget& root, const std::string& path) {
        // For "tray/piece" the first step finds "tray" below the root and the second finds "piece"
        // at any depth below that. The first match is final: if that "tray" has no "piece", a
        // second "tray" is not tried. The result is null when any step fails.
        const LayoutWidget* at = &root;
        size_t from = 0;
        while (at != nullptr) {
            const size_t slash = path.find('/', from);
            // On the last part slash is npos and the length becomes huge; substr cuts it at the
            // end of the text.
            at = findNamed(*at, path.substr(from, slash - from));
            if (slash == std::string::npos)
                break;
            from = slash + 1;
        }
        return at;
    }
    // Visits a child, then everything below it, before the next sibling. The widget `w` itself is
    // not a candidate, so the root cannot be found by name.
    static const LayoutWidget* findNamed(const LayoutWidget& w, const std::string& name) {
        for (const LayoutWidget& c : w.children) {
            if (c.name == name)
                return &c;
            if (const LayoutWidget* deeper = findNamed(c, name))
                return deeper;
        }
        return nullptr;
    }

    // The size a widget takes in play: a given size, else its picture's (frame or file).
    bool widgetSize(const LayoutWidget& w, int& width, int& height) const {
        if (w.sized) {
            // Fractions are cut off, so sizes of 99.5 and 99 count as equal under the sameSize
            // rule.
            width = static_cast<int>(w.width);
            height = static_cast<int>(w.height);
            return true;
        }
        auto frame = frameSizes_.find(w.picture);
        if (frame != frameSizes_.end()) {
            width = frame->second.first;
            height = frame->second.second;
            return true;
        }
        const std::string file = resolve(w.picture);
        return !file.empty() && pngSize(root_ / file, width, height);
    }

    // "sameSize": per layout, pairs of widget paths that must have the same size (a jigsaw piece
    // and the target it snaps onto).
    void applySameSizeRules(const Json& rules) {
        for (auto l = rules.MemberBegin(); l != rules.MemberEnd(); ++l) {
            const std::string layout = l->name.GetString();
            auto tree = layoutTrees_.find(layout);
            if (tree == layoutTrees_.end() || !l->value.IsArray())
                continue;  // a missing layout is reported by "layouts" or "files"
            for (const auto& pair : l->value.GetArray()) {
                if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsString() || !pair[1].IsString())
                    continue;
                const std::string a = pair[0].GetString(), b = pair[1].GetString();
                const LayoutWidget* wa = findWidget(tree->second, a);
                const LayoutWidget* wb = findWidget(tree->second, b);
                int aw = 0, ah = 0, bw = 0, bh = 0;
                // Looks at both before giving up, so two missing widgets give two reports in one
                // run.
                for (const auto& [path, w] : {std::pair{a, wa}, std::pair{b, wb}})
                    if (w == nullptr)
                        need(layout, "widget " + quote(path) + " not found");
                if (wa == nullptr || wb == nullptr)
                    continue;
                if (!widgetSize(*wa, aw, ah) || !widgetSize(*wb, bw, bh)) {
                    need(layout, quote(a) + " and " + quote(b) + " must have a size");
                    continue;
                }
                // Compares unscaled sizes, exactly and per axis.
                if (aw != bw || ah != bh)
                    need(layout, quote(a) + " is " + std::to_string(aw) + "x" + std::to_string(ah) + ", but " +
                                     quote(b) + " is " + std::to_string(bw) + "x" + std::to_string(bh) +
                                     ": they must be the same size");
            }
        }
    }

    // The rectangle a widget covers in its parent (no rotation); false without a size.
    bool placedRect(const LayoutWidget& w, double& x, double& y, double& width, double& height) const {
        int pw = 0, ph = 0;
        if (!widgetSize(w, pw, ph))
            return false;
        // A negative scale mirrors the widget but covers as much room, hence abs. The anchor is a
        // share of the scaled size: 200 x 50 at (320, 100) with scale 2 and anchor 0.5 covers 400
        // x 100 from (120, 50).
        width = pw * std::abs(w.scaleX);
        height = ph * std::abs(w.scaleY);
        x = w.x - w.anchorX * width;
        y = w.y - w.anchorY * height;
        return true;
    }

    // A path of two widgets of one layout; reports the missing ones.
    bool findPair(const std::string& layout, const LayoutWidget& root, const std::string& a, const std::string& b,
                  const LayoutWidget*& wa, const LayoutWidget*& wb) {
        wa = findWidget(root, a);
        wb = findWidget(root, b);
        for (const auto& [path, w] : {std::pair{a, wa}, std::pair{b, wb}})
            if (w == nullptr)
                need(layout, "widget " + quote(path) + " not found");
        return wa != nullptr && wb != nullptr;
    }

    // "switches": per layout, machine switches {"knob": path, "end": path} (siblings). The knob
    // slides along its row from its home towards the end mark, never past it; the switch is thrown
    // when the 5 x 5 square at the knob's lower-left corner meets the end mark. A mark the knob
    // cannot reach that way leaves a machine that never starts.
    void applySwitchRules(const Json& rules) {
        for (auto l = rules.MemberBegin(); l != rules.MemberEnd(); ++l) {
            const std::string layout = l->name.GetString();
            auto tree = layoutTrees_.find(layout);
            if (tree == layoutTrees_.end() || !l->value.IsArray())
                continue;
            for (const auto& rule : l->value.GetArray()) {
                if (!rule.IsObject() || !rule.HasMember("knob") || !rule.HasMember("end") || !rule["knob"].IsString() ||
                    !rule["end"].IsString())
                    continue;
                const std::string knobPath = rule["knob"].GetString(), endPath = rule["end"].GetString();
                const LayoutWidget *knob = nullptr, *end = nullptr;
                if (!findPair(layout, tree->second, knobPath, endPath, knob, end))
                    continue;
                double kx, ky, kw, kh, ex, ey, ew, eh;
                if (!placedRect(*knob, kx, ky, kw, kh) || !placedRect(*end, ex, ey, ew, eh)) {
                    need(layout, quote(knobPath) + " and " + quote(endPath) + " must have a size");
                    continue;
                }
                // Compares the positions, not the edges. Equal positions pass: the knob then has
                // no way to go, and the test below decides whether it meets the mark.
                if (end->x < knob->x) {
                    need(layout, quote(endPath) + " is left of " + quote(knobPath) +
                                     ": the knob slides to the right, towards the end mark");
                    continue;
                }
                // The knob at the end of its travel: x of the end mark, y of its own row.
                const double cornerX = end->x - (knob->x - kx), cornerY = ky;
                // The usual overlap test of two rectangles, with touching edges counted as
                // meeting. With the corner at 280 and an end mark from 280 to 320, 280 <= 320 and
                // 285 >= 280 hold, so x passes; y is tested the same way.
                const bool meets = cornerX <= ex + ew && cornerX + 5 >= ex && cornerY <= ey + eh && cornerY + 5 >= ey;
                if (!meets)
                    need(layout, quote(knobPath) + " slid to " + quote(endPath) +
                                     " does not reach it: the knob's lower-left corner must lie on the end mark");
            }
        }
    }

    // "fullScreen": per layout, widgets that must be shown and cover the whole 640 x 960 design
    // screen (a panel whose listener must hear every touch).
    void applyFullScreenRules(const Json& rules) {
        for (auto l = rules.MemberBegin(); l != rules.MemberEnd(); ++l) {
            const std::string layout = l->name.GetString();
            auto tree = layoutTrees_.find(layout);
            if (tree == layoutTrees_.end() || !l->value.IsArray())
                continue;
            for (const auto& entry : l->value.GetArray()) {
                if (!entry.IsString())
                    continue;
                const std::string path = entry.GetString();
                // The chain from the root, so that the parents' offsets and visibility count.
                std::vector<const LayoutWidget*> chain{&tree->second};
                const LayoutWidget* at = findWidget(tree->second, path);
                if (at == nullptr) {
                    need(layout, "widget " + quote(path) + " not found");
                    continue;
                }
                chainTo(tree->second, at, chain);
                // Children measure from their parent's lower-left corner.
                double left = 0, bottom = 0, width = 0, height = 0;
                bool shown = true;
                // Adds up the lower-left corners from the root down. After the loop left and
                // bottom are the target's corner on the screen, and width and height belong to the
                // last widget of the chain, the target. One hidden parent is enough to hide it.
                for (const LayoutWidget* w : chain) {
                    shown = shown && w->visible;
                    double x = w->x, y = w->y;
                    // Without a size x and y keep the plain position, so the offset still counts,
                    // while a target without a size fails the test below.
                    if (!placedRect(*w, x, y, width, height))
                        width = height = 0;
                    left += x;
                    bottom += y;
                }
                const bool sized = width > 0 && height > 0;
                if (!shown)
                    need(layout, quote(path) + " must be shown: it listens to every touch of the screen");
                else if (!sized || left > 0 || bottom > 0 || left + width < 640 || bottom + height < 960)
                    need(layout, quote(path) + " must cover the whole 640x960 screen");
            }
        }
    }

    // "touchTargets": per layout, {"min": M, "margin": E}: every shown button is at least M x M
    // design units (small fingers) and keeps E units from the edges of the 640 x 960 screen.
    void applyTouchTargetRules(const Json& rules) {
        for (auto l = rules.MemberBegin(); l != rules.MemberEnd(); ++l) {
            const std::string layout = l->name.GetString();
            auto tree = layoutTrees_.find(layout);
            if (tree == layoutTrees_.end() || !l->value.IsObject())
                continue;
            const Json& rule = l->value;
            // A missing "min" or "margin" counts as 0. A minimum of 0 is met by any button, but a
            // margin of 0 still asks that buttons lie within the screen.
            const double least = rule.HasMember("min") && rule["min"].IsNumber() ? rule["min"].GetDouble() : 0;
            const double margin = rule.HasMember("margin") && rule["margin"].IsNumber() ? rule["margin"].GetDouble() : 0;
            checkTouchTargets(layout, tree->second, 0, 0, least, margin);
        }
    }

    // `left` and `bottom` are the screen position of the parent's lower-left corner; the first
    // call passes 0, 0 for the root. Only widgets of type "Button" with a known size are measured,
    // but the walk goes on through any visible widget.
    void checkTouchTargets(const std::string& layout, const LayoutWidget& parent, double left, double bottom,
                           double least, double margin) {
        for (const LayoutWidget& w : parent.children) {
            if (!w.visible)
                continue;  // hidden: nothing under it is touched
            double x = w.x, y = w.y, width = 0, height = 0;
            const bool sized = placedRect(w, x, y, width, height);
            if (w.type == "Button" && sized) {
                const std::string name = quote(w.name);
                if (width < least || height < least)
                    need(layout, name + " is " + std::to_string(static_cast<int>(width)) + "x" +
                                     std::to_string(static_cast<int>(height)) + ": a button must be at least " +
                                     std::to_string(static_cast<int>(least)) + " units each way");
                const double x0 = left + x, y0 = bottom + y;
                // With a margin of 10 an 80 wide button at x 555 ends at 635, beyond 640 - 10 =
                // 630, and is reported; at x 550 it ends exactly at 630 and passes.
                if (x0 < margin || y0 < margin || x0 + width > 640 - margin || y0 + height > 960 - margin)
                    need(layout, name + " comes within " + std::to_string(static_cast<int>(margin)) +
                                     " units of the screen's edge");
            }
            // Children start from this widget's lower-left corner. Without a size that corner is
            // unknown, and the position stands in for it.
            checkTouchTargets(layout, w, left + (sized ? x : w.x), bottom + (sized ? y : w.y), least, margin);
        }
    }

    // Appends the widgets from below `from` down to `target` (inclusive); true once found.
    static bool chainTo(const LayoutWidget& from, const LayoutWidget* target, std::vector<const LayoutWidget*>& chain) {
        for (const LayoutWidget& c : from.children) {
            chain.push_back(&c);
            // Compares addresses, since names may repeat. Leaving on success without the pop is
            // what keeps the path in `chain`; a branch that fails takes its widget off again, so
            // no dead ends remain.
            if (&c == target || chainTo(c, target, chain))
                return true;
            chain.pop_back();
        }
        return false;
    }

    // "reach": per ailment scene, the tools that screen puts in play: the first `count` of a role
    // list and fixed `tools` (devices, a second tray). An ailment whose tool is not among them can
    // never be treated.
    void applyReachRules(const Json& reach) {
        for (const Ailment& a : ailments_) {
            // JSON keys are text, so scene 3 is looked up as "3". Scenes without an entry are not
            // checked.
            auto rule = reach.FindMember(std::to_string(a.scene).c_str());
            if (rule == reach.MemberEnd() || !rule->value.IsObject())
                continue;
            const Json& r = rule->value;
            std::vector<int> tools;
            if (r.HasMember("tools") && r["tools"].IsArray())
                for (const auto& t : r["tools"].GetArray())
                    if (t.IsInt())
                        tools.push_back(t.GetInt());
            std::string list;
            if (r.HasMember("roleList") && r["roleList"].IsString()) {
                list = r["roleList"].GetString();
                // Without a usable "count" the whole list is in play: SIZE_MAX is cut down to the
                // length of the tray. A tray of 8 with count 5 gives its first five tools, in the
                // order Role.json lists them.
                const size_t count =
                    r.HasMember("count") && r["count"].IsUint() ? r["count"].GetUint() : SIZE_MAX;
                auto role = roleTools_.find(a.role);
                if (role != roleTools_.end() && role->second.count(list)) {
                    const auto& tray = role->second.at(list);
                    tools.insert(tools.end(), tray.begin(),
                                 tray.begin() + static_cast<long>(std::min(count, tray.size())));
                }
            }
            // The ailment's type is the id of its tool, so it is compared with the tool ids
            // directly.
            if (std::find(tools.begin(), tools.end(), a.type) == tools.end())
                need(a.file, a.at + ".Type: tool " + std::to_string(a.type) + " is not in play in scene " +
                                 std::to_string(a.scene) + " for role " + std::to_string(a.role) +
                                 (list.empty() ? "" : " (" + list + " and the screen's own tools)"));
        }
    }

    void applyConfigRules(const Json& c) {
        if (c.HasMember("reach") && c["reach"].IsObject())
            applyReachRules(c["reach"]);
        // Generic over `ids` because the tools are a map and the roles a set; both offer count().
        // The range includes both ends, so [1, 3] asks for 1, 2 and 3 and reports each missing one
        // by itself.
        auto range = [&](const char* key, const std::string& file, const auto& ids) {
            if (!c.HasMember(key) || !c[key].IsArray() || c[key].Size() != 2)
                return;
            const int lo = c[key][0].GetInt(), hi = c[key][1].GetInt();
            for (int id = lo; id <= hi; ++id)
                if (!ids.count(id))
                    need(file, "ID " + std::to_string(id) + " missing");
        };
        range("itemIds", "Config/Item.json", items_);
        range("roleIds", "Config/Role.json", roleIds_);
        if (c.HasMember("roleToolLists") && c["roleToolLists"].IsObject()) {
            for (auto m = c["roleToolLists"].MemberBegin(); m != c["roleToolLists"].MemberEnd(); ++m) {
                const std::string key = m->name.GetString();
                // A value that is not a non-negative integer asks for 0 tools, which any role
                // meets.
                const size_t least = m->value.IsUint() ? m->value.GetUint() : 0;
                for (const auto& [role, lists] : roleTools_) {
                    auto it = lists.find(key);
                    // A role that lacks this list, or whose list could not be read, counts as
                    // having 0 tools.
                    const size_t have = it == lists.end() ? 0 : it->second.size();
                    if (have < least)
                        need("Config/Role.json", "role " + std::to_string(role) + " " + key + " has " +
                                                     std::to_string(have) + " tools, needs at least " +
                                                     std::to_string(least));
                }
            }
        }
    }

    fs::path root_, rulesDir_;
    LintReport report_;
    // Where problem() writes. It points into report_, which is declared before it. applyRules
    // moves it to the warnings for a pending table and back.
    std::vector<std::string>* sink_ = &report_.problems;
    std::string ruleTable_;
    std::map<std::string, std::string> frames_;  // frame name -> sheet file
    // Paths relative to the root, in the form resolve() returns, so a reference is tested with
    // sheets_.count(resolve(name)).
    std::set<std::string> sheets_;
    std::map<std::string, std::map<std::string, std::string>> layouts_;  // file name -> widget name -> type
    std::map<std::string, LayoutWidget> layoutTrees_;                    // file name -> root widget
    std::map<std::string, std::pair<int, int>> frameSizes_;             // frame name -> source size
    std::map<std::string, std::map<std::string, Armature>> armatures_;   // file -> armature name -> data
    std::map<int, AniRecord> ani_;
    std::map<int, std::pair<int, int>> items_;  // tool id -> (scene, monster type)
    std::set<int> roleIds_;
    std::set<std::string> messages_;
    // Role ID, then list key such as "ItemID", then the tool ids in file order. The order matters
    // to the reach rules, which take the first ones.
    std::map<int, std::map<std::string, std::vector<int>>> roleTools_;
    std::vector<Ailment> ailments_;
};

}  // namespace

// Builds a new Linter for each call, so no state is carried from one run to the next.
LintReport lintResources(const std::string& resourcesDir, const std::string& rulesDir) {
    return Linter(resourcesDir, rulesDir).run();
}

}  // namespace tools
