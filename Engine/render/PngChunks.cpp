#include "render/PngChunks.h"

#include <cstring>

namespace eng {

bool pngChunksFit(const uint8_t* data, std::size_t size, std::string* why) {
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kHeader = 8;  // length and type
    constexpr std::size_t kCrc = 4;
    std::size_t at = kSignature;
    while (size >= at && size - at >= kHeader) {
        const uint8_t* chunk = data + at;
        const uint32_t length =
            uint32_t{chunk[0]} << 24 | uint32_t{chunk[1]} << 16 | uint32_t{chunk[2]} << 8 | chunk[3];
        const std::size_t left = size - at - kHeader;
        if (length > left) {
            *why = "a chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                   " bytes, but only " + std::to_string(left) + " are left in the file";
            return false;
        }
        if (std::memcmp(chunk + 4, "IEND", 4) == 0 || left - length < kCrc)
            break;
        at += kHeader + length + kCrc;
    }
    return true;
}

}  // namespace eng
