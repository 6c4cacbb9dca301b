#include <gtest/gtest.h>

#include <random>

#include "Packer.h"

using namespace tools;

namespace {

// Checks what every packing must hold: each frame placed once, inside its page with room for the
// extrusion, page sides multiples of the step within the limit, and at least `padding` pixels
// between frames.
void expectValidPacking(const std::vector<IntRect>& sizes, const PackOptions& o,
                        const std::vector<PackedPage>& pages) {
    std::vector<int> seen(sizes.size(), 0);
    const int half = o.padding / 2;
    for (const auto& page : pages) {
        EXPECT_TRUE(page.width % o.sideStep == 0 && page.height % o.sideStep == 0)
            << page.width << "x" << page.height;
        EXPECT_LE(page.width, o.maxSide);
        EXPECT_LE(page.height, o.maxSide);
        if (page.placements.size() > 1) {
            EXPECT_LE(static_cast<long>(page.width) * page.height, o.maxArea)
                << page.width << "x" << page.height;
        }
        for (size_t i = 0; i < page.placements.size(); ++i) {
            const auto& a = page.placements[i];
            ++seen[a.index];
            const IntRect& sa = sizes[a.index];
            EXPECT_GE(a.x, half);
            EXPECT_GE(a.y, half);
            EXPECT_LE(a.x + sa.w + half, page.width);
            EXPECT_LE(a.y + sa.h + half, page.height);
            for (size_t j = i + 1; j < page.placements.size(); ++j) {
                const auto& b = page.placements[j];
                const IntRect& sb = sizes[b.index];
                const bool apart = a.x + sa.w + o.padding <= b.x || b.x + sb.w + o.padding <= a.x ||
                                   a.y + sa.h + o.padding <= b.y || b.y + sb.h + o.padding <= a.y;
                EXPECT_TRUE(apart) << "frames " << a.index << " and " << b.index
                                   << " closer than the padding";
            }
        }
    }
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1) << "frame " << i;
}

// Sides lie in lo..hi, both ends included. A seed repeats its sizes from run to run, but the
// standard leaves the distribution's method open, so another standard library may draw other sizes
// from the same seed.
std::vector<IntRect> randomSizes(unsigned seed, int count, int lo, int hi) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(lo, hi);
    std::vector<IntRect> sizes;
    for (int i = 0; i < count; ++i) sizes.push_back({0, 0, d(rng), d(rng)});
    return sizes;
}

}  // namespace

TEST(Packer, PacksWithoutOverlapWithinThePageLimit) {
    struct Case {
        const char* what;
        std::vector<IntRect> sizes;
        size_t pages;
    };
    const Case cases[] = {
        {"one small frame", {{0, 0, 30, 30}}, 1},
        {"many small frames", randomSizes(1, 200, 4, 60), 1},
        {"mixed with a full-screen picture",
         [] {
             auto s = randomSizes(2, 60, 10, 200);
             s.push_back({0, 0, 640, 960});
             return s;
         }(),
         2},
        {"a frame as large as a page allows", {{0, 0, 2046, 2046}, {0, 0, 10, 10}}, 2},
        {"more than one page holds", randomSizes(3, 40, 500, 700), 0},
        {"long thin frames", {{0, 0, 1900, 8}, {0, 0, 8, 1900}, {0, 0, 1900, 8}, {0, 0, 8, 1900}}, 2},
        // Two would pass the area limit: one a page, as the floors are.
        {"three full-screen pictures", {{0, 0, 640, 960}, {0, 0, 640, 960}, {0, 0, 640, 960}}, 3},
        {"a frame larger than the area limit", {{0, 0, 1500, 1000}, {0, 0, 10, 10}}, 2},
    };
    const PackOptions o;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PackedPage> pages;
        ASSERT_TRUE(packFrames(c.sizes, o, pages));
        expectValidPacking(c.sizes, o, pages);
        if (c.pages)
            EXPECT_EQ(pages.size(), c.pages);
        else
            EXPECT_GT(pages.size(), 1u);
    }
}

TEST(Packer, ChoosesTheSmallestPageThatHoldsEverything) {
    struct Case {
        const char* what;
        std::vector<IntRect> sizes;
        int width, height;
    };
    // The pair needs 2 * (120 + 2) = 244 across and 250 + 2 = 252 down, both already multiples of
    // the step.
    const Case cases[] = {
        {"a small frame keeps the smallest side", {{0, 0, 30, 30}}, 64, 64},
        // 642 x 962 with the padding, rounded up to the step: no longer 1024 x 1024.
        {"a full-screen picture", {{0, 0, 640, 960}}, 644, 964},
        {"two frames side by side", {{0, 0, 120, 250}, {0, 0, 120, 250}}, 244, 252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PackedPage> pages;
        ASSERT_TRUE(packFrames(c.sizes, PackOptions{}, pages));
        ASSERT_EQ(pages.size(), 1u);
        // Only the area is compared, so the packer may turn the page: 244 x 252 and 252 x 244 both
        // give 61488.
        EXPECT_EQ(static_cast<long>(pages[0].width) * pages[0].height, static_cast<long>(c.width) * c.height)
            << pages[0].width << "x" << pages[0].height;
    }
}

TEST(Packer, PagesAreMostlyFrames) {
    // What a page costs beyond its frames: small and mixed sizes on one page, and the last of
    // several pages, which holds only what the full ones left; pages as large as a side allows.
    PackOptions o;
    o.maxArea = static_cast<long>(o.maxSide) * o.maxSide;
    const auto usedShare = [&o](const std::vector<IntRect>& sizes, const PackedPage& page) {
        long used = 0;
        for (const auto& p : page.placements)
            used += static_cast<long>(sizes[p.index].w + o.padding) * (sizes[p.index].h + o.padding);
        return static_cast<double>(used) / (static_cast<double>(page.width) * page.height);
    };
    std::vector<PackedPage> pages;
    for (unsigned seed : {4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        const auto sizes = randomSizes(seed, 80, 10, 240);
        ASSERT_TRUE(packFrames(sizes, o, pages));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_GT(usedShare(sizes, pages[0]), 0.85) << pages[0].width << "x" << pages[0].height;
    }
    auto sizes = randomSizes(7, 20, 600, 900);
    sizes.push_back({0, 0, 100, 100});
    ASSERT_TRUE(packFrames(sizes, o, pages));
    ASSERT_GT(pages.size(), 1u);
    EXPECT_GT(usedShare(sizes, pages.back()), 0.6) << pages.back().width << "x" << pages.back().height;
}

TEST(Packer, RefusesAFrameLargerThanAPage) {
    std::vector<PackedPage> pages;
    // The 10 x 10 frame would fit, so the empty list shows that one impossible frame fails the
    // whole call and leaves no partial result.
    EXPECT_FALSE(packFrames({{0, 0, 10, 10}, {0, 0, 2047, 20}}, PackOptions{}, pages));
    EXPECT_TRUE(pages.empty());
}

TEST(Packer, MaxRectsBinFillsExactlyAndThenRefuses) {
    MaxRectsBin bin(64, 64);
    IntRect r;
    // Four squares of 32 x 32 cover 64 x 64 exactly, which works only because the bin adds no
    // padding of its own; after that not even one pixel is free.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(bin.insert(32, 32, r)) << i;
    EXPECT_FALSE(bin.insert(1, 1, r));
}
