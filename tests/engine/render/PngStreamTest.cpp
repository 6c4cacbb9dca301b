// PNG files decoded a band of rows at a time: the same pixels as the whole picture, and every file
// the band decoder does not take left to the whole-picture decoder.
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "render/Image.h"

namespace eng {
namespace {

// What one streaming run reported. begun tells a failure before the size was known from one that
// came after rows could already have been delivered.
struct Streamed {
    Image::Stream result = Image::Stream::Unsuitable;
    int width = 0;
    int height = 0;
    bool begun = false;
    std::vector<uint8_t> rgba;
    std::string why;
};

// Gathers the bands into one RGBA buffer. The size callback must run first, because it sizes the
// buffer and sets the width that the row callback uses for its offsets.
Streamed stream(const std::string& file, int maxSide = Image::kMaxSide) {
    Streamed out;
    out.result = Image::streamPngFile(
        test::fixture(file), maxSide,
        [&](int w, int h) {
            out.begun = true;
            out.width = w;
            out.height = h;
            out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
            return true;
        },
        [&](const uint8_t* rows, int firstRow, int count) {
            // Each band lands at its own first row: in a picture 6 wide, a band starting at row 2
            // is written from byte 2 * 6 * 4 = 48.
            std::copy(rows, rows + static_cast<std::size_t>(count) * out.width * 4,
                      out.rgba.begin() + static_cast<std::ptrdiff_t>(firstRow) * out.width * 4);
        },
        &out.why);
    return out;
}

TEST(PngStream, GivesThePixelsOfTheWholeDecodePremultiplied) {
    for (const char* file : {"quadrants_6x4.png", "half_alpha.png", "sheet.png"}) {
        SCOPED_TRACE(file);
        Image whole;
        ASSERT_TRUE(whole.initWithPngFile(test::fixture(file)));
        const Streamed streamed = stream(file);
        ASSERT_EQ(streamed.result, Image::Stream::Done);
        EXPECT_EQ(streamed.width, whole.width());
        EXPECT_EQ(streamed.height, whole.height());
        // The bytes must match exactly, with no tolerance, so both decoders have to round
        // premultiplied colours alike.
        EXPECT_EQ(streamed.rgba, whole.data());
    }
}

TEST(PngStream, LeavesWhatItCannotTakeToTheWholeDecodeAndReportsRowsDamagedAfterItBegan) {
    struct Case {
        const char* file;
        int maxSide;
        Image::Stream expected;
        bool begins;
    };
    // The third case sets the limit to 4: the height of 4 fits, but the width of 6 does not, and
    // one side over the limit is enough to refuse.
    const Case cases[] = {
        {"not_a_png.png", Image::kMaxSide, Image::Stream::Unsuitable, false},
        {"claims_30000x30000.png", Image::kMaxSide, Image::Stream::Unsuitable, false},  // refused unread
        {"quadrants_6x4.png", 4, Image::Stream::Unsuitable, false},
        {"corrupt.png", Image::kMaxSide, Image::Stream::Failed, true},          // its rows cut off
        {"chunk_length_2g.png", Image::kMaxSide, Image::Stream::Failed, true},  // a 2 GB chunk of rows
        {"no_such_file.png", Image::kMaxSide, Image::Stream::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Streamed streamed = stream(c.file, c.maxSide);
        EXPECT_EQ(streamed.result, c.expected);
        EXPECT_EQ(streamed.begun, c.begins);
        // A reason is given only for Failed. Unsuitable is no error, since the whole-picture
        // decoder is to take the file next.
        EXPECT_EQ(streamed.why.empty(), c.expected != Image::Stream::Failed) << streamed.why;
    }
}

}  // namespace
}  // namespace eng
