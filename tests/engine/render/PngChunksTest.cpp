// A PNG whose chunk claims more bytes than the file holds is refused before the decoder allocates
// what it claims, in every reader: whole pictures, pictures streamed band by band, and headers.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "render/Image.h"
#include "render/PngChunks.h"

namespace eng {
namespace {

const std::string kCorpus = std::string(POMERLE_SOURCE_DIR) + "/tests/fuzz/corpus/png/";

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The signature, then chunks given as (length field, type, bytes that follow); CRCs are not
// looked at by the walk, so four zero bytes stand for them.
std::string png(std::initializer_list<std::pair<uint32_t, std::string>> chunks,
                const std::string& tail = "") {
    std::string out = "\x89PNG\r\n\x1a\n";
    for (const auto& [length, type] : chunks) out += be32(length) + type + std::string(length, 'x') + be32(0);
    return out + tail;
}

TEST(PngChunks, AChunkLongerThanTheRestOfTheFileIsRefusedAndEverythingElseLeftToTheDecoder) {
    const struct {
        const char* what;
        std::string bytes;
        bool fits;
    } cases[] = {
        {"header and end", png({{13, "IHDR"}, {0, "IEND"}}), true},
        {"bytes after the end are never read as chunks",
         png({{13, "IHDR"}, {0, "IEND"}}, be32(0x7fffffff) + "tEXt"), true},
        {"cut off between chunks", png({{13, "IHDR"}}, "\0\0"), true},
        {"cut off inside a CRC", png({{13, "IHDR"}}).substr(0, 8 + 8 + 13 + 2), true},
        {"only the signature", png({}), true},
        {"a text chunk claiming 2 GiB", png({{13, "IHDR"}}, be32(0x7fffffff) + "tEXtabc"), false},
        {"a chunk one byte longer than what is left", png({{13, "IHDR"}}, be32(4) + "zTXtabc"), false},
        {"the largest length there is", png({}, be32(0xffffffff) + "IHDR"), false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(pngChunksFit(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &why),
                  c.fits)
            << c.what;
        EXPECT_EQ(why.empty(), c.fits) << c.what << ": " << why;
    }
}

// Every reader refuses the kept 44-byte files, each with a different chunk that libpng would
// allocate in full, by the walk's reason: a decoder that allocated first fails later, for another.
TEST(PngChunks, TheGameRefusesA44ByteFileClaiming2GiBBeforeDecodingIt) {
    for (const char* name :
         {"text_chunk_length_2g.png", "ztxt_chunk_length_2g.png", "itxt_chunk_length_2g.png",
          "exif_chunk_length_2g.png", "splt_chunk_length_2g.png"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = bytesOf(kCorpus + name);
        ASSERT_EQ(bytes.size(), 44u);
        Image image;
        std::string why;
        EXPECT_FALSE(image.decodePngData(bytes.data(), bytes.size(), name, Image::kMaxSide, &why));
        EXPECT_NE(why.find("claims 2147483647 bytes, but only 3 are left"), std::string::npos) << why;
        int width = 0;
        int height = 0;
        EXPECT_FALSE(Image::readPngSize(kCorpus + name, &width, &height));
        const Image::Stream streamed = Image::streamPngFile(
            kCorpus + name, Image::kMaxSide, [](int, int) { return true; }, [](const uint8_t*, int, int) {},
            &why);
        EXPECT_EQ(streamed, Image::Stream::Unsuitable);
    }
}

}  // namespace
}  // namespace eng
