#pragma once
// MaxRects bin packing of sprite frames onto power-of-two pages.
#include <vector>

#include "Image.h"

namespace tools {

struct PackOptions {
    int padding = 2;     // pixels kept free between two frames, and at the page edges (half of it)
    int maxSide = 2048;  // largest page side
    int minSide = 64;    // smallest page side
};

struct PackedPage {
    int width = 0;
    int height = 0;
    // One entry per frame on this page: index into the input sizes, and the frame's top-left
    // corner on the page (the padding is already applied: the frame's own pixels start there).
    struct Placement {
        size_t index;
        int x, y;
    };
    std::vector<Placement> placements;
};

// Packs frames of the given sizes. Every size must fit on a maxSide page with its padding;
// returns false (and packs nothing) otherwise. Pages are filled in order; each page takes the
// smallest power-of-two size that still holds what was put on it.
bool packFrames(const std::vector<IntRect>& sizes, const PackOptions& options,
                std::vector<PackedPage>& pages);

// The MaxRects free-rectangle bin; exposed for tests.
class MaxRectsBin {
public:
    MaxRectsBin(int width, int height);
    // Best-short-side-fit placement of a w x h box; false when it does not fit.
    bool insert(int w, int h, IntRect& placed);

private:
    void split(const IntRect& used);
    void prune();

    std::vector<IntRect> free_;
};

}  // namespace tools
