#include <gtest/gtest.h>

#include "core/Log.h"
#include "ui/LayoutReader.h"

namespace eng {
namespace {

// The sink holds a pointer to this object, so an instance must stay where it was constructed and
// must take the sink out before its vector is destroyed.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink(nullptr); }
};

// The JSON names nothing but types, so the other values checked here come from the reader itself,
// including the 640 x 960 design size.
TEST(LayoutReader, AppliesTheDocumentedDefaultsPerType) {
    const char* json = R"({"root": {"type": "Layout", "children": [
        {"type": "Widget"}, {"type": "ImageView"}, {"type": "Button"},
        {"type": "Text"}, {"type": "LoadingBar"}]}})";
    std::vector<LayoutIssue> issues;
    LayoutDesc desc = LayoutReader::parse(json, "defaults.json", &issues);
    ASSERT_TRUE(desc.root);
    EXPECT_TRUE(issues.empty());
    EXPECT_EQ(desc.designWidth, 640);
    EXPECT_EQ(desc.designHeight, 960);

    const WidgetDesc& root = *desc.root;
    EXPECT_EQ(root.anchorX, 0);
    EXPECT_EQ(root.anchorY, 0);
    EXPECT_FALSE(root.hasBackground);
    ASSERT_EQ(root.children.size(), 5u);
    // The children's anchor of 0.5 differs from the Layout root's 0, and Button is the one type
    // here that takes touches without being told to.
    for (const WidgetDesc& w : root.children) {
        SCOPED_TRACE(w.path);
        EXPECT_EQ(w.anchorX, 0.5f);
        EXPECT_EQ(w.touchEnabled, w.type == WidgetType::Button);
        EXPECT_EQ(w.tag, -1);
        EXPECT_FALSE(w.hasSize);
        EXPECT_TRUE(w.visible);
        EXPECT_TRUE(w.enabled);
        EXPECT_EQ(w.opacity, 255);
        EXPECT_EQ(w.scaleX, 1);
    }
    EXPECT_EQ(root.children[1].path, "root.children[1]");
    EXPECT_EQ(root.children[3].fontSize, 24);
    EXPECT_EQ(root.children[3].align, TextAlign::Left);
    EXPECT_EQ(root.children[4].percent, 100);
    EXPECT_EQ(root.children[4].direction, BarDirection::Left);
}

// The button turns touchEnabled off because its default is on, so a skipped key would fail the
// check. Pairs such as scale [2, 3] hold unequal numbers, which exposes swapped components.
TEST(LayoutReader, ReadsEveryKey) {
    const char* json = R"({"designSize": [320, 480], "root": {
        "type": "Layout", "name": "Panel_root", "size": [640, 960],
        "backgroundColor": [10, 20, 30], "backgroundOpacity": 128,
        "children": [
          {"type": "Button", "name": "Button_start", "tag": 7, "position": [320, 300],
           "anchor": [0, 1], "scale": [2, 3], "rotation": 45, "visible": false, "opacity": 100,
           "color": [1, 2, 3], "touchEnabled": false, "enabled": false, "zOrder": -2,
           "normal": "n.png", "pressed": "p.png", "disabled": "d.png", "title": "Go",
           "titleSize": 30, "titleColor": [4, 5, 6]},
          {"type": "Text", "text": "Hi", "fontSize": 18, "align": "right", "scale": 0.5},
          {"type": "LoadingBar", "image": "bar.png", "percent": 150, "direction": "right"}
        ]}})";
    std::vector<LayoutIssue> issues;
    LayoutDesc desc = LayoutReader::parse(json, "all.json", &issues);
    ASSERT_TRUE(desc.root);
    // Empty although percent is 150: that value is clamped silently, whereas an opacity of 300 is
    // reported as BadField in the table below.
    EXPECT_TRUE(issues.empty());
    EXPECT_EQ(desc.designWidth, 320);
    const WidgetDesc& root = *desc.root;
    EXPECT_TRUE(root.hasSize);
    EXPECT_EQ(root.height, 960);
    EXPECT_TRUE(root.hasBackground);
    EXPECT_EQ(root.backgroundColor.g, 20);
    EXPECT_EQ(root.backgroundOpacity, 128);

    const WidgetDesc& b = root.children[0];
    EXPECT_EQ(b.name, "Button_start");
    EXPECT_EQ(b.tag, 7);
    EXPECT_EQ(b.x, 320);
    EXPECT_EQ(b.y, 300);
    EXPECT_EQ(b.anchorY, 1);
    EXPECT_EQ(b.scaleX, 2);
    EXPECT_EQ(b.scaleY, 3);
    EXPECT_EQ(b.rotation, 45);
    EXPECT_FALSE(b.visible);
    EXPECT_EQ(b.opacity, 100);
    EXPECT_EQ(b.color.b, 3);
    EXPECT_FALSE(b.touchEnabled);
    EXPECT_FALSE(b.enabled);
    EXPECT_EQ(b.zOrder, -2);
    EXPECT_EQ(b.pressed, "p.png");
    EXPECT_EQ(b.disabled, "d.png");
    EXPECT_EQ(b.title, "Go");
    EXPECT_EQ(b.titleSize, 30);
    EXPECT_EQ(b.titleColor.r, 4);

    EXPECT_EQ(root.children[1].align, TextAlign::Right);
    EXPECT_EQ(root.children[1].scaleY, 0.5f);
    EXPECT_EQ(root.children[2].percent, 100);  // clamped
    EXPECT_EQ(root.children[2].direction, BarDirection::Right);
}

struct BrokenCase {
    const char* what;
    const char* json;
    LayoutError kind;
    // A place in the widget tree, or "$" when the document has no usable root object, or a text
    // offset when it isn't valid JSON.
    const char* path;
    bool hasRoot;
    size_t children;  // children of the root that survive
};

class LayoutReaderBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(LayoutReaderBroken, ReportsOneIssueWithItsKindAndPath) {
    const BrokenCase& c = GetParam();
    LogCapture log;
    std::vector<LayoutIssue> issues;
    LayoutDesc desc = LayoutReader::parse(c.json, "broken.json", &issues);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].kind, c.kind);
    EXPECT_EQ(issues[0].path, c.path);
    ASSERT_EQ(log.lines.size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests for a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(log.lines[0].rfind(std::string("broken.json: ") + c.path, 0), 0u) << log.lines[0];
    ASSERT_EQ(static_cast<bool>(desc.root), c.hasRoot);
    if (desc.root) {
        EXPECT_EQ(desc.root->children.size(), c.children);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutReaderBroken,
    testing::Values(
        BrokenCase{"not json", R"({"root": {"type": "Layout",)", LayoutError::Malformed, "offset 27", false,
                   0},
        BrokenCase{"no root", R"({"widgets": []})", LayoutError::BadRoot, "$", false, 0},
        BrokenCase{"root array", R"([1, 2])", LayoutError::BadRoot, "$", false, 0},
        BrokenCase{"unknown root type", R"({"root": {"type": "Slider"}})", LayoutError::UnknownType, "root",
                   false, 0},
        BrokenCase{"unknown child type, skipped with its subtree",
                   R"({"root": {"type": "Layout", "children": [{"type": "Text"},
                      {"type": "Slider", "children": [{"type": "Text"}]}, {"type": "Text"}]}})",
                   LayoutError::UnknownType, "root.children[1]", true, 2},
        BrokenCase{"child without type", R"({"root": {"type": "Layout", "children": [{"name": "x"}]}})",
                   LayoutError::UnknownType, "root.children[0]", true, 0},
        BrokenCase{"child not an object",
                   R"({"root": {"type": "Layout", "children": [3, {"type": "Text"}]}})",
                   LayoutError::BadField, "root.children[0]", true, 1},
        BrokenCase{"position of the wrong shape",
                   R"({"root": {"type": "Layout", "children": [{"type": "Text", "position": [1]}]}})",
                   LayoutError::BadField, "root.children[0].position", true, 1},
        BrokenCase{"opacity out of range", R"({"root": {"type": "Layout", "opacity": 300}})",
                   LayoutError::BadField, "root.opacity", true, 0},
        BrokenCase{"colour component out of range", R"({"root": {"type": "Layout", "color": [0, 0, 256]}})",
                   LayoutError::BadField, "root.color", true, 0},
        BrokenCase{"unknown alignment", R"({"root": {"type": "Text", "align": "middle"}})",
                   LayoutError::BadField, "root.align", true, 0},
        BrokenCase{"children not an array", R"({"root": {"type": "Layout", "children": {}}})",
                   LayoutError::BadField, "root.children", true, 0}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST(LayoutReader, DeepNestingIsCutWithoutExhaustingTheStack) {
    LogCapture log;
    // Deep JSON anywhere in the file parses without recursion.
    const std::string deepValue = R"({"root": {"type": "Layout", "note": )" + std::string(200000, '[') +
                                  std::string(200000, ']') + "}}";
    LayoutDesc desc = LayoutReader::parse(deepValue, "deep.json");
    EXPECT_TRUE(desc.root);

    // A chain of widgets is kept to 32 levels; the rest is skipped with one issue.
    std::string chain;
    for (int i = 0; i < 5000; ++i) {
        chain += R"({"type": "Widget", "children": [)";
    }
    chain += R"({"type": "Widget"})";
    for (int i = 0; i < 5000; ++i) {
        chain += "]}";
    }
    std::vector<LayoutIssue> issues;
    desc = LayoutReader::parse(R"({"root": )" + chain + "}", "chain.json", &issues);
    ASSERT_TRUE(desc.root);
    // The root is level 1, and each step down adds one level and one path segment. So 32 levels
    // give 31 ".children[0]" segments, and the issue names the children key of the deepest widget
    // kept. The input has 5001 levels, so that single issue stands for 4969 dropped widgets.
    int levels = 1;
    std::string path = "root";
    for (const WidgetDesc* w = desc.root.get(); !w->children.empty(); w = &w->children[0]) {
        ++levels;
        path += ".children[0]";
    }
    EXPECT_EQ(levels, 32);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].kind, LayoutError::BadField);
    EXPECT_EQ(issues[0].path, path + ".children");
}

// A value of the wrong type spoils only its own key: x stays 0 and the name after it is still
// read.
TEST(LayoutReader, BadKeyKeepsItsDefault) {
    LayoutDesc desc = LayoutReader::parse(
        R"({"root": {"type": "Layout", "position": "left", "visible": 1, "name": "Panel"}})", "keys.json");
    ASSERT_TRUE(desc.root);
    EXPECT_EQ(desc.root->x, 0);
    EXPECT_TRUE(desc.root->visible);
    EXPECT_EQ(desc.root->name, "Panel");
}

}  // namespace
}  // namespace eng
