#pragma once

namespace eng {
class Node;
}

// A scene that replaces the running one is built a frame before it is first drawn, a form or popup
// some moments before the end of the frame that opens it. Their pictures whose storage the texture
// budget gave back (or that were never decoded) start decoding on workers then, side by side,
// instead of one after another on the main thread when the frame draws them.
class PicturePrefetch {
public:
    // Starts the decodes of the pending pictures `root` and everything below it draw (sprites,
    // widgets' pictures, armature bones), within a cap on the bytes held decoded at once.
    static void forScreen(eng::Node* root);
};
