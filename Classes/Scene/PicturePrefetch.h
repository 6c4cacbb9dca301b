#pragma once

namespace eng {
class Node;
}

// A scene that replaces the running one is built a frame before it is first drawn. Its pictures
// whose storage the texture budget gave back (or that were never decoded) start decoding on
// workers then, all at once, instead of one after another on the main thread in the frame that
// first draws them.
class PicturePrefetch {
public:
    // Starts the decodes of the pending pictures `root` and everything below it draw (sprites,
    // widgets' pictures, armature bones), within a cap on the bytes held decoded at once.
    static void forScreen(eng::Node* root);
};
