#include "ui/LayoutReader.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "core/JsonParse.h"
#include "core/Log.h"

namespace eng {
namespace {

using Value = rapidjson::Value;

struct TypeName {
    const char* name;
    WidgetType type;
};
constexpr TypeName kTypes[] = {
    {"Widget", WidgetType::Widget}, {"Layout", WidgetType::Layout}, {"ImageView", WidgetType::ImageView},
    {"Button", WidgetType::Button}, {"Text", WidgetType::Text},     {"LoadingBar", WidgetType::LoadingBar},
};

// Deeper trees are cut here: no screen comes near it, and the reader, the builder and every visit
// recurse once per level.
constexpr int kMaxDepth = 32;

class Parser {
public:
    Parser(const std::string& fileName, std::vector<LayoutIssue>* issues)
        : fileName_(fileName), issues_(issues) {}

    void report(LayoutError kind, const std::string& path, const std::string& message) {
        // These kinds mean that no tree can come from the file, so they are logged as errors. The
        // others cost one key, one subtree or one picture and are warnings.
        const bool fatal = kind == LayoutError::FileNotFound || kind == LayoutError::Malformed ||
                           kind == LayoutError::BadRoot;
        if (fatal) {
            logError("%s: %s: %s", fileName_.c_str(), path.c_str(), message.c_str());
        } else {
            logWarning("%s: %s: %s", fileName_.c_str(), path.c_str(), message.c_str());
        }
        if (issues_) {
            issues_->push_back({kind, path, message});
        }
    }

    // Reads one widget object; false when it has to be skipped (with its subtree).
    bool widget(const Value& v, const std::string& path, WidgetDesc& out, int depth = 1) {
        if (!v.IsObject()) {
            report(LayoutError::BadField, path, "a widget must be an object");
            return false;
        }
        auto type = v.FindMember("type");
        if (type == v.MemberEnd() || !type->value.IsString()) {
            report(LayoutError::UnknownType, path, "widget without a \"type\" string");
            return false;
        }
        const std::string typeName = type->value.GetString();
        const auto* found = std::find_if(std::begin(kTypes), std::end(kTypes),
                                         [&](const TypeName& t) { return typeName == t.name; });
        if (found == std::end(kTypes)) {
            report(LayoutError::UnknownType, path, "unknown widget type \"" + typeName + "\"");
            return false;
        }
        out.type = found->type;
        out.path = path;
        applyTypeDefaults(out);

        string(v, path, "name", out.name);
        integer(v, path, "tag", out.tag, INT32_MIN, INT32_MAX);
        pair(v, path, "position", out.x, out.y);
        out.hasSize = pair(v, path, "size", out.width, out.height, 0);
        pair(v, path, "anchor", out.anchorX, out.anchorY);
        scale(v, path, "scale", out.scaleX, out.scaleY);
        number(v, path, "rotation", out.rotation);
        boolean(v, path, "visible", out.visible);
        integer(v, path, "opacity", out.opacity, 0, 255);
        color(v, path, "color", out.color);
        boolean(v, path, "touchEnabled", out.touchEnabled);
        boolean(v, path, "enabled", out.enabled);
        integer(v, path, "zOrder", out.zOrder, INT32_MIN, INT32_MAX);

        switch (out.type) {
            case WidgetType::Widget:
                break;
            case WidgetType::Layout:
                out.hasBackground = color(v, path, "backgroundColor", out.backgroundColor);
                integer(v, path, "backgroundOpacity", out.backgroundOpacity, 0, 255);
                break;
            case WidgetType::ImageView:
                string(v, path, "image", out.image);
                break;
            case WidgetType::Button:
                string(v, path, "normal", out.normal);
                string(v, path, "pressed", out.pressed);
                string(v, path, "disabled", out.disabled);
                string(v, path, "title", out.title);
                number(v, path, "titleSize", out.titleSize, 1);
                color(v, path, "titleColor", out.titleColor);
                break;
            case WidgetType::Text:
                string(v, path, "text", out.text);
                number(v, path, "fontSize", out.fontSize, 1);
                textAlign(v, path, out.align);
                break;
            case WidgetType::LoadingBar:
                string(v, path, "image", out.image);
                if (number(v, path, "percent", out.percent)) {
                    out.percent = std::clamp(out.percent, 0.0f, 100.0f);
                }
                barDirection(v, path, out.direction);
                break;
        }

        auto children = v.FindMember("children");
        if (children != v.MemberEnd()) {
            if (!children->value.IsArray()) {
                report(LayoutError::BadField, path + ".children", "\"children\" must be an array");
            } else if (depth >= kMaxDepth && !children->value.Empty()) {
                report(LayoutError::BadField, path + ".children",
                       "widgets nest more than " + std::to_string(kMaxDepth) +
                           " deep; these children are skipped");
            } else {
                for (rapidjson::SizeType i = 0; i < children->value.Size(); ++i) {
                    WidgetDesc child;
                    if (widget(children->value[i], path + ".children[" + std::to_string(i) + "]", child,
                               depth + 1)) {
                        out.children.push_back(std::move(child));
                    }
                }
            }
        }
        return true;
    }

    bool pair(const Value& v, const std::string& path, const char* key, float& a, float& b,
              float minimum = -1e30f) {
        // True only when both numbers were taken. Nothing is written before both have passed, so
        // [10, "x"] leaves a and b untouched rather than half updated.
        const Value* m = member(v, key);
        if (!m) {
            return false;
        }
        // The order matters: the array type and its length have to be known before the elements
        // may be indexed, and each must be a number before GetFloat().
        if (!m->IsArray() || m->Size() != 2 || !(*m)[0].IsNumber() || !(*m)[1].IsNumber() ||
            (*m)[0].GetFloat() < minimum || (*m)[1].GetFloat() < minimum) {
            bad(path, key, "must be an array of two numbers");
            return false;
        }
        a = (*m)[0].GetFloat();
        b = (*m)[1].GetFloat();
        return true;
    }

    void scale(const Value& v, const std::string& path, const char* key, float& sx, float& sy) {
        const Value* m = member(v, key);
        // A single number scales both axes, so 2 means (2, 2), while [2, 3] sets them separately.
        // Any other value goes to pair(), which reports it.
        if (m && m->IsNumber()) {
            sx = sy = m->GetFloat();
        } else if (m) {
            pair(v, path, key, sx, sy);
        }
    }

    bool number(const Value& v, const std::string& path, const char* key, float& out,
                float minimum = -1e30f) {
        // True only when out was written, which lets the caller adjust just the values that came
        // from the file. The minimum itself is accepted.
        const Value* m = member(v, key);
        if (!m) {
            return false;
        }
        if (!m->IsNumber() || m->GetFloat() < minimum) {
            bad(path, key, "must be a number");
            return false;
        }
        out = m->GetFloat();
        return true;
    }

    void integer(const Value& v, const std::string& path, const char* key, int& out, int lo, int hi) {
        const Value* m = member(v, key);
        if (!m) {
            return;
        }
        if (!m->IsInt() || m->GetInt() < lo || m->GetInt() > hi) {
            bad(path, key, "must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        out = m->GetInt();
    }

    void boolean(const Value& v, const std::string& path, const char* key, bool& out) {
        const Value* m = member(v, key);
        if (!m) {
            return;
        }
        if (!m->IsBool()) {
            bad(path, key, "must be true or false");
            return;
        }
        out = m->GetBool();
    }

    void string(const Value& v, const std::string& path, const char* key, std::string& out) {
        const Value* m = member(v, key);
        if (!m) {
            return;
        }
        if (!m->IsString()) {
            bad(path, key, "must be a string");
            return;
        }
        out = m->GetString();
    }

    bool color(const Value& v, const std::string& path, const char* key, Color3B& out) {
        const Value* m = member(v, key);
        if (!m) {
            return false;
        }
        const bool ok =
            m->IsArray() && m->Size() == 3 && std::all_of(m->Begin(), m->End(), [](const Value& c) {
                return c.IsInt() && c.GetInt() >= 0 && c.GetInt() <= 255;
            });
        if (!ok) {
            bad(path, key, "must be [r, g, b] with values from 0 to 255");
            return false;
        }
        out.r = static_cast<uint8_t>((*m)[0].GetInt());
        out.g = static_cast<uint8_t>((*m)[1].GetInt());
        out.b = static_cast<uint8_t>((*m)[2].GetInt());
        return true;
    }

private:
    static const Value* member(const Value& v, const char* key) {
        // The pointer refers into the document and is valid while that stays alive and unchanged.
        // A key set to null is found, so it counts as a bad value and not as a missing one.
        auto it = v.FindMember(key);
        return it == v.MemberEnd() ? nullptr : &it->value;
    }

    void bad(const std::string& path, const char* key, const std::string& what) {
        report(LayoutError::BadField, path + "." + key, std::string("\"") + key + "\" " + what);
    }

    static void applyTypeDefaults(WidgetDesc& d) {
        // Repeats what Layout::init() and Button::init() set, because the loader writes anchor and
        // touch flag on each widget it builds. Without this a Layout would get the general anchor
        // of 0.5 and a Button would lose its touch.
        if (d.type == WidgetType::Layout) {
            d.anchorX = d.anchorY = 0;
        }
        d.touchEnabled = d.type == WidgetType::Button;
    }

    void textAlign(const Value& v, const std::string& path, TextAlign& out) {
        std::string s;
        string(v, path, "align", s);
        if (s == "left")
            out = TextAlign::Left;
        else if (s == "center")
            out = TextAlign::Center;
        else if (s == "right")
            out = TextAlign::Right;
        else if (!s.empty())
            bad(path, "align", "must be \"left\", \"center\" or \"right\"");
    }

    void barDirection(const Value& v, const std::string& path, BarDirection& out) {
        std::string s;
        string(v, path, "direction", s);
        if (s == "left")
            out = BarDirection::Left;
        else if (s == "right")
            out = BarDirection::Right;
        else if (!s.empty())
            bad(path, "direction", "must be \"left\" or \"right\"");
    }

    const std::string& fileName_;
    std::vector<LayoutIssue>* issues_;
};

}  // namespace

const char* widgetTypeName(WidgetType type) {
    const auto* found =
        std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeName& t) { return t.type == type; });
    return found == std::end(kTypes) ? "?" : found->name;
}

LayoutDesc LayoutReader::parse(const std::string& json, const std::string& fileName,
                               std::vector<LayoutIssue>* issues) {
    Parser parser(fileName, issues);
    LayoutDesc desc;
    rapidjson::Document doc;
    const JsonParseResult parsed = parseJson(json, doc);
    // Both early returns hand back a description without a root, with the design size at its
    // defaults. For broken JSON the byte offset stands in for a path, since there is no tree to
    // point into.
    if (!parsed.ok()) {
        parser.report(LayoutError::Malformed, "offset " + std::to_string(parsed.offset), parsed.message);
        return desc;
    }
    // HasMember() has to come before the lookup, because operator[] requires the key to exist.
    if (!doc.IsObject() || !doc.HasMember("root") || !doc["root"].IsObject()) {
        parser.report(LayoutError::BadRoot, "$", "the file needs a \"root\" widget object");
        return desc;
    }
    // Each side must be at least 1; otherwise the default of 640 by 960 stays and the root is
    // still read.
    parser.pair(doc, "$", "designSize", desc.designWidth, desc.designHeight, 1);
    auto root = std::make_unique<WidgetDesc>();
    // The root is handed over only when accepted, so a root with an unknown type gives the same
    // empty result as an unusable file.
    if (parser.widget(doc["root"], "root", *root)) {
        desc.root = std::move(root);
    }
    return desc;
}

}  // namespace eng
