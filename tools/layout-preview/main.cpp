// layout-preview: draws a layout, or an armature movement at a given frame, headless into a PNG,
// so that authors can look at what they made.
//
//   layout-preview RESOURCES OUT.png --layout UI_Home.json
//   layout-preview RESOURCES OUT.png --ani 300 [--frame N]
//   layout-preview RESOURCES OUT.png --armature Ani/GameAnimation.json GameAnimation Ani_load [--frame N]
//   options: --size WxH (default 640x960), --background RRGGBB (default: transparent), --scale S,
//            --under FRAME / --over FRAME (an armature with pictures centred below / above it)
#include <iostream>

#include "Preview.h"

int main(int argc, char** argv) {
    tools::PreviewOptions o;
    if (!tools::parsePreviewArgs(argc, argv, o)) {
        std::cerr
            << "usage: layout-preview RESOURCES OUT.png (--layout FILE | --ani ID | --armature FILE NAME "
               "MOVEMENT)\n"
               "                      [--frame N] [--size WxH] [--scale S] [--background RRGGBB]\n"
               "                      [--under FRAME]... [--over FRAME]...\n";
        return 2;
    }
    eng::Image picture;
    std::string error;
    if (!tools::renderPreview(o, picture, error)) {
        std::cerr << "layout-preview: " << error << "\n";
        return 1;
    }
    if (!picture.saveToPng(o.output, true)) {
        std::cerr << "layout-preview: cannot write " << o.output << "\n";
        return 1;
    }
    std::cout << "layout-preview: " << o.output << " (" << o.width << "x" << o.height << ")\n";
    return 0;
}
