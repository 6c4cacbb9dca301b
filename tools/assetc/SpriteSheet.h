#pragma once
// A folder of pictures to sprite-sheet pages: trimming, packing, extrusion and the sheet files.
#include <string>
#include <vector>

#include "Image.h"
#include "Packer.h"
#include "Plist.h"

namespace tools {

struct SheetFrame {
    std::string name;  // frame name in the sheet file
    Image image;       // the full canvas, as rasterised
};

struct SheetPage {
    std::string plistName;  // "<sheet>.plist", then "<sheet>-2.plist", ...
    std::string pngName;    // the page picture, next to the sheet file
    Image picture;
    PlistValue plist;
};

struct SheetOptions {
    PackOptions pack;
    int extrude = 1;  // edge pixels repeated into the padding (at most padding / 2)
};

// The frame name of a source file name: "a.svg" -> "a.png", "bg.jpg.svg" -> "bg.jpg",
// "a.png" -> "a.png". Empty for a file that is not a picture source.
std::string frameNameFor(const std::string& fileName);

// Packs the frames into pages; false when a frame is too large for a page (error names it).
bool buildSheet(const std::string& sheetName, const std::vector<SheetFrame>& frames,
                const SheetOptions& options, std::vector<SheetPage>& pages, std::string& error);

}  // namespace tools
