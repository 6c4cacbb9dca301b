/*
 * Builds the pages of one sprite sheet: frames are trimmed to their opaque bounds, the trimmed
 * sizes are packed, and each page gets a picture plus a plist telling where every frame lies and
 * how it sat on its untrimmed canvas. The frames, their trims and the packer's placement indices
 * share one numbering, so none of them may be reordered or filtered alone.
 */
#include "SpriteSheet.h"

#include <cstdio>

namespace tools {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The pattern must consume exactly two doubles; integer arguments are converted on the call, and
// %g prints them without a decimal point.
std::string fmt(const char* pattern, double a, double b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

std::string fmtRect(int x, int y, int w, int h) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{{%d,%d},{%d,%d}}", x, y, w, h);
    return buf;
}

// Every pixel of the trimmed frame covers fully: the game may draw it without blending.
bool isOpaque(const Image& image, const IntRect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (image.at(x, y)[3] != 255)
                return false;
    // An empty rectangle never enters the loops, so it is ruled out here rather than passing as
    // opaque.
    return r.w > 0 && r.h > 0;
}

}  // namespace

// Maps a source file to its frame name: "a.png" stays, "a.svg" becomes "a.png", and "a.jpg.svg"
// becomes "a.jpg", so a drawing can carry a name with either picture extension. An empty result
// means the file is no frame.
std::string frameNameFor(const std::string& fileName) {
    if (endsWith(fileName, ".png"))
        return fileName;
    if (!endsWith(fileName, ".svg"))
        return "";
    const std::string stem = fileName.substr(0, fileName.size() - 4);
    if (stem.empty())
        return "";
    if (endsWith(stem, ".png") || endsWith(stem, ".jpg"))
        return stem;
    return stem + ".png";
}

bool buildSheet(const std::string& sheetName, const std::vector<SheetFrame>& frames,
                const SheetOptions& options, std::vector<SheetPage>& pages, std::string& error) {
    std::vector<IntRect> trims;
    for (const auto& f : frames) {
        trims.push_back(opaqueBounds(f.image));
        // packFrames applies the same limit but only returns false; checking here lets the error
        // name the frame. With padding 2 and a largest side of 2048, a frame may be 2046 wide.
        if (trims.back().w + options.pack.padding > options.pack.maxSide ||
            trims.back().h + options.pack.padding > options.pack.maxSide) {
            error = "frame \"" + f.name + "\" is " + std::to_string(trims.back().w) + "x" +
                    std::to_string(trims.back().h) + " after trimming; a page holds at most " +
                    std::to_string(options.pack.maxSide - options.pack.padding);
            return false;
        }
    }
    std::vector<PackedPage> packed;
    if (!packFrames(trims, options.pack, packed)) {
        error = "the frames cannot be packed";
        return false;
    }
    // Cleared only once packing has succeeded, so a failed call leaves the caller's pages as they
    // were.
    pages.clear();
    for (size_t p = 0; p < packed.size(); ++p) {
        SheetPage page;
        // The first page keeps the bare sheet name; the second gets "-2", the third "-3".
        const std::string suffix = p == 0 ? "" : "-" + std::to_string(p + 1);
        page.plistName = sheetName + suffix + ".plist";
        page.pngName = sheetName + suffix + ".png";
        page.picture = Image(packed[p].width, packed[p].height);
        page.plist = PlistValue::makeDict();
        PlistValue& frameDict = page.plist.set("frames", PlistValue::makeDict());
        for (const auto& placement : packed[p].placements) {
            const SheetFrame& f = frames[placement.index];
            const IntRect& t = trims[placement.index];
            blitExtruded(f.image, t, page.picture, placement.x, placement.y, options.extrude);
            // Offset: centre of the trimmed part minus centre of the canvas, y up.
            const double ox = t.x + t.w / 2.0 - f.image.width / 2.0;
            // For a 100x100 canvas trimmed to x 10, y 20, 40 wide and 30 high, the offset is 10 +
            // 20 - 50 = -20 and 50 - (20 + 15) = 15.
            const double oy = f.image.height / 2.0 - (t.y + t.h / 2.0);
            PlistValue entry = PlistValue::makeDict();
            entry.set("frame", PlistValue::string(fmtRect(placement.x, placement.y, t.w, t.h)));
            entry.set("offset", PlistValue::string(fmt("{%g,%g}", ox, oy)));
            // The packer places boxes only in their given orientation.
            entry.set("rotated", PlistValue::boolean(false));
            entry.set("sourceColorRect", PlistValue::string(fmtRect(t.x, t.y, t.w, t.h)));
            entry.set("sourceSize", PlistValue::string(fmt("{%g,%g}", f.image.width, f.image.height)));
            // The key is written only when true, so a reader has to take its absence as not
            // opaque.
            if (isOpaque(f.image, t))
                entry.set("opaque", PlistValue::boolean(true));
            frameDict.set(f.name, std::move(entry));
        }
        PlistValue& meta = page.plist.set("metadata", PlistValue::makeDict());
        meta.set("format", PlistValue::integer(2));
        meta.set("size", PlistValue::string(fmt("{%g,%g}", packed[p].width, packed[p].height)));
        meta.set("textureFileName", PlistValue::string(page.pngName));
        pages.push_back(std::move(page));
    }
    return true;
}

}  // namespace tools
