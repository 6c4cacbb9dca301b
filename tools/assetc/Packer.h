#pragma once
// MaxRects bin packing of sprite frames onto pages sized to what they hold.
#include <vector>

#include "Image.h"

namespace tools {

struct PackOptions {
    int padding = 2;     // pixels kept free between two frames, and at the page edges (half of it)
    int maxSide = 2048;  // largest page side (every GLES 2 device of ours samples 2048 at least)
    // Largest page area in pixels (4 MB of RGBA): a page comes back to the GPU while its screen
    // waits, and making its storage is one frame's work; a larger frame gets a page of its own.
    long maxArea = 1024L * 1024L;
    int minSide = 64;  // smallest page side
    int sideStep = 4;  // page sides are multiples of it: rows stay 4-byte aligned in any format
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
// returns false (and packs nothing) otherwise. Pages are filled in order, each within maxArea; each
// page then takes the smallest area that still holds what was put on it, whatever its sides (the
// engine samples with clamp-to-edge and no mipmaps, so the sides need not be powers of two).
bool packFrames(const std::vector<IntRect>& sizes, const PackOptions& options,
                std::vector<PackedPage>& pages);

// The MaxRects free-rectangle bin; exposed for tests.
class MaxRectsBin {
public:
    enum class Rule {
        BestShortSideFit,  // dense packing of a page of fixed size
        BottomLeft,        // keeps the used part low: for finding a page's smallest height
    };
    MaxRectsBin(int width, int height, Rule rule = Rule::BestShortSideFit);
    // Places a w x h box by the bin's rule; false when it does not fit.
    bool insert(int w, int h, IntRect& placed);

private:
    void split(const IntRect& used);
    void prune();

    Rule rule_;
    std::vector<IntRect> free_;
};

}  // namespace tools
