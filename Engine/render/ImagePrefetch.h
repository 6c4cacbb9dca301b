#pragma once

#include <string>
#include <vector>

#include "render/Image.h"

namespace eng {

// PNG files decoded on a worker thread before they are asked for, so that their decoding overlaps
// work the main thread cannot hand off (opening the window and its GL context at launch). A decode
// started here is taken by the first Image::initWithPngFile of the same file; a failed one is left
// to that call, which decodes the file again and logs what is wrong, as it would have. In a build
// without threads a started file is decoded when it is taken. Called from the main thread only.
class ImagePrefetch {
public:
    // Starts decoding a file, named as TextureCache names it (resolved through the search paths).
    // A file already being decoded is not started twice.
    static void start(const std::string& file);
    // Moves the decoded picture of a resolved path into `image`, waiting for the decode if it is
    // still running. False, with `image` untouched, when the file was not started or did not
    // decode, or when its picture is wider or taller than maxSide.
    static bool take(const std::string& path, int maxSide, Image* image);
    // Waits for the decodes still running and drops every picture nobody took; their paths.
    static std::vector<std::string> dropAll();
    // How many decodes are started and not taken or dropped.
    static int pendingCount();
};

}  // namespace eng
