#pragma once
// Draws a layout, or an armature movement at a given frame, headless into a picture.
#include <string>
#include <vector>

#include "render/Image.h"

namespace tools {

struct PreviewOptions {
    std::string resources, output, layout, armatureFile, armature, movement;
    int aniId = -1;
    int frame = -1;  // -1: the movement's last frame
    int width = 640, height = 960;
    float scale = 1.0f;
    bool background = false;
    float bg[3] = {0, 0, 0};
    // Sprite frames drawn centred on an armature, below it and above it (a patient's shadow and
    // clothes, placed as the treatment places them).
    std::vector<std::string> under, over;
};

// The command line of layout-preview; false when it does not ask for exactly one thing to draw.
bool parsePreviewArgs(int argc, char** argv, PreviewOptions& options);

// Loads every sheet of options.resources, then the layout (or the armature, posed at its frame)
// and draws it at the options' size. The first call makes an offscreen GL view for the process.
bool renderPreview(const PreviewOptions& options, eng::Image& out, std::string& error);

}  // namespace tools
