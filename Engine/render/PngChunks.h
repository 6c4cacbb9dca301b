#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

// libpng allocates (and zero-fills) the length a text or metadata chunk claims before it reads
// the chunk, so a 44-byte file claiming 2 GiB costs 2 GiB. Every reader walks the chunks first:
// false, with what is wrong in *why, when a chunk before IEND claims more bytes than the file has
// left. Anything else (a bad signature, a file cut off between chunks, a bad CRC) is left for
// libpng to report.
bool pngChunksFit(const uint8_t* data, std::size_t size, std::string* why);

}  // namespace eng
