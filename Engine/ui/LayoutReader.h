#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"

namespace eng {

// What can be wrong with a layout file. Tests assert on the kind, people read the log line.
enum class LayoutError { FileNotFound, Malformed, BadRoot, UnknownType, BadField, MissingPicture };

struct LayoutIssue {
    LayoutError kind;
    std::string path;  // JSON path of the offending node or key, e.g. "root.children[2].size"
    std::string message;
};

enum class WidgetType { Widget, Layout, ImageView, Button, Text, LoadingBar };
// The name a layout file gives the type ("ImageView").
const char* widgetTypeName(WidgetType type);
enum class TextAlign { Left, Center, Right };
enum class BarDirection { Left, Right };

// One widget of a layout file with every default of docs/formats.md applied: plain data, no engine
// objects, so the format can be checked without a renderer and tools can read it too.
struct WidgetDesc {
    WidgetType type = WidgetType::Widget;
    std::string path;  // where it came from in the file, for later messages (missing pictures)
    std::string name;
    int tag = -1;
    float x = 0, y = 0;
    bool hasSize = false;  // false: the size follows the picture or the text
    float width = 0, height = 0;
    float anchorX = 0.5f, anchorY = 0.5f;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    bool visible = true;
    int opacity = 255;
    Color3B color;
    bool touchEnabled = false;
    bool enabled = true;
    int zOrder = 0;

    bool hasBackground = false;  // Layout
    Color3B backgroundColor;
    int backgroundOpacity = 255;

    std::string image;                             // ImageView, LoadingBar
    std::string normal, pressed, disabled, title;  // Button
    float titleSize = 24;
    Color3B titleColor;
    std::string text;  // Text
    float fontSize = 24;
    TextAlign align = TextAlign::Left;
    float percent = 100;  // LoadingBar
    BarDirection direction = BarDirection::Left;

    std::vector<WidgetDesc> children;
};

struct LayoutDesc {
    float designWidth = 640, designHeight = 960;
    std::unique_ptr<WidgetDesc> root;  // none when the file could not be used at all
};

// Parses the JSON text of a layout file. Every problem is logged once, prefixed with fileName and
// the JSON path, and appended to issues; bad children are skipped, bad keys take their defaults.
class LayoutReader {
public:
    static LayoutDesc parse(const std::string& json, const std::string& fileName,
                            std::vector<LayoutIssue>* issues = nullptr);
};

}  // namespace eng
