#include <gtest/gtest.h>

#include <random>

#include "Packer.h"

using namespace tools;

namespace {

bool isPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// Checks what every packing must hold: each frame placed once, inside its page with room for the
// extrusion, pages powers of two within the limit, and at least `padding` pixels between frames.
void expectValidPacking(const std::vector<IntRect>& sizes, const PackOptions& o,
                        const std::vector<PackedPage>& pages) {
    std::vector<int> seen(sizes.size(), 0);
    const int half = o.padding / 2;
    for (const auto& page : pages) {
        EXPECT_TRUE(isPowerOfTwo(page.width) && isPowerOfTwo(page.height))
            << page.width << "x" << page.height;
        EXPECT_LE(page.width, o.maxSide);
        EXPECT_LE(page.height, o.maxSide);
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

std::vector<IntRect> randomSizes(unsigned seed, int count, int lo, int hi) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(lo, hi);
    std::vector<IntRect> sizes;
    for (int i = 0; i < count; ++i) sizes.push_back({0, 0, d(rng), d(rng)});
    return sizes;
}

}  // namespace

TEST(Packer, PacksWithoutOverlapOnPowerOfTwoPages) {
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
         1},
        {"a frame as large as a page allows", {{0, 0, 2046, 2046}, {0, 0, 10, 10}}, 2},
        {"more than one page holds", randomSizes(3, 40, 500, 700), 0},
        {"long thin frames", {{0, 0, 1900, 8}, {0, 0, 8, 1900}, {0, 0, 1900, 8}, {0, 0, 8, 1900}}, 1},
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
    std::vector<PackedPage> pages;
    ASSERT_TRUE(packFrames({{0, 0, 30, 30}}, PackOptions{}, pages));
    EXPECT_EQ(pages[0].width, 64);
    EXPECT_EQ(pages[0].height, 64);

    // 642 wide with its padding: no longer fits 512, and 962 high needs 1024 too.
    ASSERT_TRUE(packFrames({{0, 0, 640, 960}}, PackOptions{}, pages));
    EXPECT_EQ(pages[0].width, 1024);
    EXPECT_EQ(pages[0].height, 1024);

    // Two 120 x 250 frames fit side by side on 256 x 256 but not 128 high.
    ASSERT_TRUE(packFrames({{0, 0, 120, 250}, {0, 0, 120, 250}}, PackOptions{}, pages));
    EXPECT_EQ(pages[0].width * pages[0].height, 256 * 256);
}

TEST(Packer, RefusesAFrameLargerThanAPage) {
    std::vector<PackedPage> pages;
    EXPECT_FALSE(packFrames({{0, 0, 10, 10}, {0, 0, 2047, 20}}, PackOptions{}, pages));
    EXPECT_TRUE(pages.empty());
}

TEST(Packer, MaxRectsBinFillsExactlyAndThenRefuses) {
    MaxRectsBin bin(64, 64);
    IntRect r;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(bin.insert(32, 32, r)) << i;
    EXPECT_FALSE(bin.insert(1, 1, r));
}
