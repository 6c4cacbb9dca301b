#pragma once
// SVG (and PNG) sources to pictures.
#include <string>

#include "Image.h"

namespace tools {

// Renders an SVG at `scale` design units per pixel: the picture is ceil(width x scale) by
// ceil(height x scale) pixels, width and height being the document's own size. PNG sources are
// read as they are (scale must then be 1). Returns false with a reason in `error`.
bool rasterize(const std::string& path, double scale, Image& out, std::string& error);

// Makes the font files (.ttf, .otf) of `dir` available to the text of the SVGs rendered from now
// on, so pictures with words use the game's own fonts on every machine. A missing folder adds none.
void addFontsFrom(const std::string& dir);

}  // namespace tools
