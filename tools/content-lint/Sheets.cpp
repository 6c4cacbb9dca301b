#include <cmath>
#include <cstdio>

#include "Content.h"
#include "render/SpriteSheetParser.h"

namespace tools {

namespace {

std::string numberText(float v) {
    char text[32];
    if (std::fabs(v) < 1e15f && v == std::floor(v))
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    else
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// A frame's rectangle as sheets write it: "{{x,y},{w,h}}".
std::string rectText(const eng::Rect& r) {
    return "{{" + numberText(r.origin.x) + "," + numberText(r.origin.y) + "},{" + numberText(r.size.width) +
           "," + numberText(r.size.height) + "}}";
}

// The page picture: the sheet's textureFileName (else its own name with .png), beside the sheet
// first, then through the search paths. Empty when there is none.
std::string findPage(const Content& content, const std::string& rel, const std::string& pageName) {
    const std::string beside = (fs::path(rel).parent_path() / pageName).generic_string();
    return isFile(content.root() / beside) ? beside : content.resolve(pageName);
}

void checkFrames(Content& content, const std::string& rel, const eng::SpriteSheet& sheet, int pageW,
                 int pageH) {
    for (const eng::SheetFrame& frame : sheet.frames) {
        // The page holds a rotated frame on its side.
        const float w = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
        const float h = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
        if (pageW > 0 && (frame.rect.origin.x + w > pageW || frame.rect.origin.y + h > pageH))
            content.problem(rel, "frame " + quote(frame.name) + " " + rectText(frame.rect) +
                                     " lies outside its " + std::to_string(pageW) + "x" +
                                     std::to_string(pageH) + " page");
        auto [it, fresh] = content.frames.emplace(frame.name, Frame{rel, frame.sourceSize});
        if (!fresh)
            content.problem(rel, "frame " + quote(frame.name) + " is also in " + it->second.sheet);
    }
}

}  // namespace

void checkSheets(Content& content) {
    for (const std::string& rel : content.filesIn("", ".plist")) {
        if (startsWith(rel, "Particles/"))
            continue;
        std::string text;
        if (!content.readText(rel, text))
            continue;
        const eng::SpriteSheet sheet = eng::parseSpriteSheet(text, rel);
        for (const std::string& refused : sheet.problems) content.problem(rel, refused);
        if (sheet.error != eng::SheetError::None && sheet.error != eng::SheetError::BadFrame)
            continue;
        content.sheets.insert(rel);
        const std::string pageName =
            sheet.textureFileName.empty() ? fs::path(rel).stem().string() + ".png" : sheet.textureFileName;
        const std::string page = findPage(content, rel, pageName);
        int pageW = 0, pageH = 0;
        if (page.empty())
            content.problem(rel, "page picture " + quote(pageName) + " not found");
        else if (!pngSize(content.root() / page, pageW, pageH))
            content.problem(rel, "page picture " + quote(pageName) + " is not a readable PNG");
        checkFrames(content, rel, sheet, pageW, pageH);
    }
}

}  // namespace tools
