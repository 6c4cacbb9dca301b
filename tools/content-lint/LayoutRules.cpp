#include <cmath>

#include "Content.h"

namespace tools {

namespace {

using eng::WidgetDesc;

// The design screen every layout is made for.
constexpr double kScreenW = 640, kScreenH = 960;

const WidgetDesc* findNamed(const WidgetDesc& w, const std::string& name) {
    for (const WidgetDesc& c : w.children) {
        if (c.name == name)
            return &c;
        if (const WidgetDesc* deeper = findNamed(c, name))
            return deeper;
    }
    return nullptr;
}

// A widget by path: each name is searched depth first below the previous match.
const WidgetDesc* findWidget(const WidgetDesc& root, const std::string& path) {
    const WidgetDesc* at = &root;
    size_t from = 0;
    while (at != nullptr) {
        const size_t slash = path.find('/', from);
        at = findNamed(*at, path.substr(from, slash - from));
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    return at;
}

// A widget as the screen looks it up: a plain name anywhere in the tree (the root too), a path
// below the root.
const WidgetDesc* lookUp(const WidgetDesc& root, const std::string& name) {
    if (name.find('/') != std::string::npos)
        return findWidget(root, name);
    return root.name == name ? &root : findNamed(root, name);
}

// The picture that gives a widget its size when it has none of its own.
const std::string& pictureOf(const WidgetDesc& w) {
    return w.type == eng::WidgetType::Button ? w.normal : w.image;
}

// The size a widget takes in play: a given size, else its picture's (frame or file).
bool widgetSize(const Content& content, const WidgetDesc& w, int& width, int& height) {
    if (w.hasSize) {
        width = static_cast<int>(w.width);
        height = static_cast<int>(w.height);
        return true;
    }
    auto frame = content.frames.find(pictureOf(w));
    if (frame != content.frames.end()) {
        width = static_cast<int>(frame->second.sourceSize.width);
        height = static_cast<int>(frame->second.sourceSize.height);
        return true;
    }
    const std::string file = content.resolve(pictureOf(w));
    return !file.empty() && pngSize(content.root() / file, width, height);
}

// The rectangle a widget covers in its parent (no rotation); false without a size.
bool placedRect(const Content& content, const WidgetDesc& w, double& x, double& y, double& width,
                double& height) {
    int pw = 0, ph = 0;
    if (!widgetSize(content, w, pw, ph))
        return false;
    width = pw * std::abs(w.scaleX);
    height = ph * std::abs(w.scaleY);
    x = w.x - w.anchorX * width;
    y = w.y - w.anchorY * height;
    return true;
}

// Two widgets of one layout by path; reports the missing ones.
bool findPair(Content& content, const std::string& layout, const WidgetDesc& root, const std::string& a,
              const std::string& b, const WidgetDesc*& wa, const WidgetDesc*& wb) {
    wa = findWidget(root, a);
    wb = findWidget(root, b);
    for (const auto& [path, w] : {std::pair{a, wa}, std::pair{b, wb}})
        if (w == nullptr)
            content.need(layout, "widget " + quote(path) + " not found");
    return wa != nullptr && wb != nullptr;
}

using LayoutRule = void (*)(Content&, const std::string& layout, const WidgetDesc& root, const Json& rule);

// Applies a section's rule to each layout it names that was read; a missing layout is reported by
// "layouts" or "files".
void forLayouts(Content& content, const Json& table, const char* section, LayoutRule apply) {
    if (!table.HasMember(section) || !table[section].IsObject())
        return;
    const Json& rules = table[section];
    for (auto l = rules.MemberBegin(); l != rules.MemberEnd(); ++l) {
        auto tree = content.layouts.find(l->name.GetString());
        if (tree != content.layouts.end())
            apply(content, tree->first, tree->second, l->value);
    }
}

// "layouts": the widget names each screen looks up, with their types ("*": any).
void applyWidgetNames(Content& content, const Json& table) {
    if (!table.HasMember("layouts") || !table["layouts"].IsObject())
        return;
    for (auto l = table["layouts"].MemberBegin(); l != table["layouts"].MemberEnd(); ++l) {
        const std::string layout = l->name.GetString();
        auto tree = content.layouts.find(layout);
        if (tree == content.layouts.end()) {
            if (content.resolve(layout).empty())
                content.need(layout, "file not found");
            continue;  // a layout that is there but broken is reported by the general checks
        }
        if (!l->value.IsObject())
            continue;
        for (auto w = l->value.MemberBegin(); w != l->value.MemberEnd(); ++w) {
            const std::string name = w->name.GetString();
            const std::string type = w->value.IsString() ? w->value.GetString() : "*";
            const WidgetDesc* found = lookUp(tree->second, name);
            if (found == nullptr)
                content.need(layout, "widget " + quote(name) + " not found");
            else if (type != "*" && type != eng::widgetTypeName(found->type))
                content.need(layout, "widget " + quote(name) + " has type " +
                                         eng::widgetTypeName(found->type) + ", not " + type);
        }
    }
}

// "sameSize": pairs of widget paths that must have the same size (a jigsaw piece and the target it
// snaps onto).
void applySameSize(Content& content, const std::string& layout, const WidgetDesc& root, const Json& pairs) {
    if (!pairs.IsArray())
        return;
    for (const auto& pair : pairs.GetArray()) {
        if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsString() || !pair[1].IsString())
            continue;
        const std::string a = pair[0].GetString(), b = pair[1].GetString();
        const WidgetDesc *wa = nullptr, *wb = nullptr;
        if (!findPair(content, layout, root, a, b, wa, wb))
            continue;
        int aw = 0, ah = 0, bw = 0, bh = 0;
        if (!widgetSize(content, *wa, aw, ah) || !widgetSize(content, *wb, bw, bh)) {
            content.need(layout, quote(a) + " and " + quote(b) + " must have a size");
            continue;
        }
        if (aw != bw || ah != bh)
            content.need(layout, quote(a) + " is " + std::to_string(aw) + "x" + std::to_string(ah) +
                                     ", but " + quote(b) + " is " + std::to_string(bw) + "x" +
                                     std::to_string(bh) + ": they must be the same size");
    }
}

// "switches": machine switches {"knob": path, "end": path} (siblings). The knob slides along its
// row from its home towards the end mark, never past it; the switch is thrown when the 5 x 5
// square at the knob's lower-left corner meets the end mark. A mark the knob cannot reach that way
// leaves a machine that never starts.
void applySwitches(Content& content, const std::string& layout, const WidgetDesc& root, const Json& rules) {
    if (!rules.IsArray())
        return;
    for (const auto& rule : rules.GetArray()) {
        if (!rule.IsObject() || !rule.HasMember("knob") || !rule.HasMember("end") ||
            !rule["knob"].IsString() || !rule["end"].IsString())
            continue;
        const std::string knobPath = rule["knob"].GetString(), endPath = rule["end"].GetString();
        const WidgetDesc *knob = nullptr, *end = nullptr;
        if (!findPair(content, layout, root, knobPath, endPath, knob, end))
            continue;
        double kx, ky, kw, kh, ex, ey, ew, eh;
        if (!placedRect(content, *knob, kx, ky, kw, kh) || !placedRect(content, *end, ex, ey, ew, eh)) {
            content.need(layout, quote(knobPath) + " and " + quote(endPath) + " must have a size");
            continue;
        }
        if (end->x < knob->x) {
            content.need(layout, quote(endPath) + " is left of " + quote(knobPath) +
                                     ": the knob slides to the right, towards the end mark");
            continue;
        }
        // The knob at the end of its travel: x of the end mark, y of its own row.
        const double cornerX = end->x - (knob->x - kx), cornerY = ky;
        const bool meets = cornerX <= ex + ew && cornerX + 5 >= ex && cornerY <= ey + eh && cornerY + 5 >= ey;
        if (!meets)
            content.need(layout,
                         quote(knobPath) + " slid to " + quote(endPath) +
                             " does not reach it: the knob's lower-left corner must lie on the end mark");
    }
}

// Appends the widgets from below `from` down to `target` (inclusive); true once found.
bool chainTo(const WidgetDesc& from, const WidgetDesc* target, std::vector<const WidgetDesc*>& chain) {
    for (const WidgetDesc& c : from.children) {
        chain.push_back(&c);
        if (&c == target || chainTo(c, target, chain))
            return true;
        chain.pop_back();
    }
    return false;
}

// "fullScreen": widgets that must be shown and cover the whole design screen (a panel whose
// listener must hear every touch).
void applyFullScreen(Content& content, const std::string& layout, const WidgetDesc& root, const Json& paths) {
    if (!paths.IsArray())
        return;
    for (const auto& entry : paths.GetArray()) {
        if (!entry.IsString())
            continue;
        const std::string path = entry.GetString();
        const WidgetDesc* at = findWidget(root, path);
        if (at == nullptr) {
            content.need(layout, "widget " + quote(path) + " not found");
            continue;
        }
        // The chain from the root, so that the parents' offsets and visibility count.
        std::vector<const WidgetDesc*> chain{&root};
        chainTo(root, at, chain);
        // Children measure from their parent's lower-left corner.
        double left = 0, bottom = 0, width = 0, height = 0;
        bool shown = true;
        for (const WidgetDesc* w : chain) {
            shown = shown && w->visible;
            double x = w->x, y = w->y;
            if (!placedRect(content, *w, x, y, width, height))
                width = height = 0;
            left += x;
            bottom += y;
        }
        const bool sized = width > 0 && height > 0;
        if (!shown)
            content.need(layout, quote(path) + " must be shown: it listens to every touch of the screen");
        else if (!sized || left > 0 || bottom > 0 || left + width < kScreenW || bottom + height < kScreenH)
            content.need(layout, quote(path) + " must cover the whole 640x960 screen");
    }
}

void checkTouchTargets(Content& content, const std::string& layout, const WidgetDesc& parent, double left,
                       double bottom, double least, double margin) {
    for (const WidgetDesc& w : parent.children) {
        if (!w.visible)
            continue;  // hidden: nothing under it is touched
        double x = w.x, y = w.y, width = 0, height = 0;
        const bool sized = placedRect(content, w, x, y, width, height);
        if (w.type == eng::WidgetType::Button && sized) {
            const std::string name = quote(w.name);
            if (width < least || height < least)
                content.need(layout, name + " is " + std::to_string(static_cast<int>(width)) + "x" +
                                         std::to_string(static_cast<int>(height)) +
                                         ": a button must be at least " +
                                         std::to_string(static_cast<int>(least)) + " units each way");
            const double x0 = left + x, y0 = bottom + y;
            if (x0 < margin || y0 < margin || x0 + width > kScreenW - margin ||
                y0 + height > kScreenH - margin)
                content.need(layout, name + " comes within " + std::to_string(static_cast<int>(margin)) +
                                         " units of the screen's edge");
        }
        checkTouchTargets(content, layout, w, left + (sized ? x : w.x), bottom + (sized ? y : w.y), least,
                          margin);
    }
}

// "touchTargets": {"min": M, "margin": E}: every shown button is at least M x M design units
// (small fingers) and keeps E units from the edges of the design screen.
void applyTouchTargets(Content& content, const std::string& layout, const WidgetDesc& root,
                       const Json& rule) {
    if (!rule.IsObject())
        return;
    const double least = rule.HasMember("min") && rule["min"].IsNumber() ? rule["min"].GetDouble() : 0;
    const double margin =
        rule.HasMember("margin") && rule["margin"].IsNumber() ? rule["margin"].GetDouble() : 0;
    checkTouchTargets(content, layout, root, 0, 0, least, margin);
}

}  // namespace

void applyLayoutRules(Content& content, const Json& table) {
    applyWidgetNames(content, table);
    forLayouts(content, table, "sameSize", applySameSize);
    forLayouts(content, table, "switches", applySwitches);
    forLayouts(content, table, "fullScreen", applyFullScreen);
    forLayouts(content, table, "touchTargets", applyTouchTargets);
}

}  // namespace tools
