#pragma once

#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/Size.h"
#include "core/Vec2.h"

namespace eng {

// What can be wrong with a sprite-sheet property list.
enum class SheetError {
    None,
    NotXml,    // the text is not well-formed XML (or the file is empty)
    NotPlist,  // no <plist> root holding a <dict>
    NoFrames,  // no "frames" dictionary
    BadFrame,  // at least one frame entry was unreadable and skipped
};

const char* sheetErrorName(SheetError error);

// One frame entry as written in the sheet, after defaults were applied.
struct SheetFrame {
    std::string name;
    Rect rect;  // texture pixels, top-left origin, upright size
    Vec2 offset;
    bool rotated = false;
    Size sourceSize;
    bool opaque = false;  // every pixel covers fully
};

struct SpriteSheet {
    SheetError error = SheetError::None;
    // Empty when the sheet names no texture; the cache then uses the sheet's own
    // name with ".png".
    std::string textureFileName;
    std::vector<SheetFrame> frames;  // in file order
    // What was refused, one line each as logged but without the sheet's name, so that tools can
    // report it in their own frame.
    std::vector<std::string> problems;
};

// Parses a sheet's XML text. Damaged entries are logged (one line each, naming
// the sheet and the frame) and skipped; the good ones are kept.
SpriteSheet parseSpriteSheet(const std::string& xml, const std::string& sheetName);

}  // namespace eng
