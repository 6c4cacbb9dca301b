// Pictures decoded on a worker ahead of their use: taken by the first decode of the same file, and
// nothing else changes, in success or failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "render/Image.h"
#include "render/ImagePrefetch.h"

namespace eng {
namespace {

class ImagePrefetchTest : public ::testing::Test {
protected:
    // A test that stops early can leave a decode waiting, which the next test would otherwise
    // find.
    void TearDown() override { ImagePrefetch::dropAll(); }
};

struct Decoded {
    bool ok;
    Image image;
    std::vector<std::string> log;
};

// Decodes a file and keeps the result together with the log lines of this one call. If a prefetch
// of the file is waiting, the decode uses it up, so the same helper serves both sides of the
// comparison.
Decoded decode(const std::string& path, int maxSide) {
    test::LogCapture log(LogLevel::Warning);
    Decoded d;
    d.ok = d.image.initWithPngFile(path, maxSide);
    d.log = log.lines;
    return d;
}

TEST_F(ImagePrefetchTest, ADecodeAheadGivesWhatTheDecodeWouldHaveGivenLogsIncluded) {
    struct Case {
        const char* file;
        int maxSide;
    };
    const Case cases[] = {
        {"quadrants_6x4.png", Image::kMaxSide},
        {"half_alpha.png", Image::kMaxSide},
        {"quadrants_6x4.png", 4},  // wider than the taker allows: refused as without the prefetch
        {"corrupt.png", Image::kMaxSide},
        {"not_a_png.png", Image::kMaxSide},
        {"chunk_length_2g.png", Image::kMaxSide},
        {"claims_30000x30000.png", Image::kMaxSide},
        {"no_such_file.png", Image::kMaxSide},
    };
    for (const Case& c : cases) {
        const std::string path = test::fixture(c.file);
        // Must come before start(), or this decode would take the prefetched picture and there
        // would be nothing to compare with.
        const Decoded plain = decode(path, c.maxSide);
        ImagePrefetch::start(path);
        const Decoded ahead = decode(path, c.maxSide);
        // Zero shows that the second decode really took the prefetch, also when the file was bad.
        EXPECT_EQ(ImagePrefetch::pendingCount(), 0) << c.file;
        EXPECT_EQ(ahead.ok, plain.ok) << c.file;
        EXPECT_EQ(ahead.log, plain.log) << c.file;
        // A success is silent and a failure logs one line, which appears during the decode that
        // takes the result, not when the prefetch starts.
        EXPECT_EQ(ahead.log.size(), plain.ok ? 0u : 1u) << c.file;
        EXPECT_EQ(ahead.image.width(), plain.image.width()) << c.file;
        EXPECT_EQ(ahead.image.data(), plain.image.data()) << c.file;
        EXPECT_EQ(ahead.image.premultiplied(), plain.image.premultiplied()) << c.file;
    }
}

TEST_F(ImagePrefetchTest, OneDecodeAFileTakenOnceUnderAnySpellingAndDroppedWhenNobodyTakesIt) {
    const std::string path = test::fixture("quadrants_6x4.png");
    ImagePrefetch::start(path);
    // A second start for a file already waiting adds nothing.
    ImagePrefetch::start(path);
    EXPECT_EQ(ImagePrefetch::pendingCount(), 1);
    // Puts "/./" before the file name: another spelling of the same path, which must find the same
    // entry.
    const std::string other = path.substr(0, path.rfind('/')) + "/./" + path.substr(path.rfind('/') + 1);
    Image image;
    EXPECT_TRUE(ImagePrefetch::take(other, Image::kMaxSide, &image));
    EXPECT_EQ(image.width(), 6);
    // The first take removed the entry, even though it used the other spelling.
    EXPECT_FALSE(ImagePrefetch::take(path, Image::kMaxSide, &image));

    ImagePrefetch::start(test::fixture("half_alpha.png"));
    // Returns the paths of the pictures nobody took, so a caller can tell which prefetches were
    // wasted.
    const std::vector<std::string> dropped = ImagePrefetch::dropAll();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_NE(dropped[0].find("half_alpha.png"), std::string::npos);
    EXPECT_EQ(ImagePrefetch::pendingCount(), 0);
    EXPECT_FALSE(ImagePrefetch::take(test::fixture("half_alpha.png"), Image::kMaxSide, &image));
    EXPECT_EQ(image.width(), 6);  // a failed take leaves the image as it was
}

}  // namespace
}  // namespace eng
