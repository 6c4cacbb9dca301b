#include "Content.h"

namespace tools {

namespace {

// Each picture a widget names, as the layout loader looks them up.
void checkPictures(Content& content, const std::string& rel, const eng::WidgetDesc& w) {
    const std::pair<const char*, const std::string*> pictures[] = {
        {"image", &w.image}, {"normal", &w.normal}, {"pressed", &w.pressed}, {"disabled", &w.disabled}};
    for (const auto& [key, name] : pictures)
        if (!name->empty() && !content.pictureExists(*name))
            content.problem(rel, w.path + "." + key + ": picture " + quote(*name) + " not found");
    for (const eng::WidgetDesc& child : w.children) checkPictures(content, rel, child);
}

// The layouts the game opens: everything in UI/, and UI_*.json at the root.
std::vector<std::string> layoutFiles(const Content& content) {
    std::vector<std::string> files = content.filesIn("UI", ".json");
    for (const fs::path& f : listFiles(content.root()))
        if (f.parent_path() == content.root() && startsWith(f.filename().string(), "UI_") &&
            f.extension() == ".json")
            files.push_back(relativeName(f, content.root()));
    return files;
}

}  // namespace

void checkLayouts(Content& content) {
    for (const std::string& rel : layoutFiles(content)) {
        std::string text;
        if (!content.readText(rel, text))
            continue;
        std::vector<eng::LayoutIssue> issues;
        eng::LayoutDesc layout = eng::LayoutReader::parse(text, rel, &issues);
        for (const eng::LayoutIssue& issue : issues) content.problem(rel, issue.path + ": " + issue.message);
        if (!layout.root)
            continue;
        checkPictures(content, rel, *layout.root);
        content.layouts[fs::path(rel).filename().string()] = std::move(*layout.root);
    }
}

}  // namespace tools
