/*
 * Parses a RIFF WAVE header. The constructor walks chunks from offset 12 and reads each "fmt "
 * chunk through readFormat. It stops at the first "data" chunk found after a format, cutting every
 * chunk length to the bytes that exist.
 */
#include "sound/decoder/UxRiffWave.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

int u16(const std::uint8_t* p) {
    return p[0] | p[1] << 8;
}

bool isTag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

} // namespace

UxRiffWave::UxRiffWave(Bytes file, std::size_t headerLimit) {
    if (file.size() < 12 || !isTag(file.data(), "RIFF") || !isTag(file.data() + 8, "WAVE"))
        return;
    std::size_t limit = std::min(file.size(), headerLimit);
    std::size_t at = 12;
    // The walk ends when a chunk header would pass headerLimit or the file end; hasData then stays
    // false.
    while (at + 8 <= limit) {
        const std::uint8_t* header = file.data() + at;
        std::size_t body = at + 8;
        std::size_t length = std::min<std::size_t>(u32(header + 4), file.size() - body);
        if (isTag(header, "fmt ")) {
            readFormat(file.subspan(body, length));
        } else if (isTag(header, "data") && formatFound) {
            dataBytes = file.subspan(body, length);
            dataFound = true;
            return;
        }
        // Chunks are padded to an even length.
        at = body + length + (length & 1);
    }
}

void UxRiffWave::readFormat(Bytes chunk) {
    if (chunk.size() < 16)
        return;
    const std::uint8_t* p = chunk.data();
    tag = u16(p);
    channelCount = u16(p + 2);
    // Rates beyond the int range are capped at 0x7FFFFFFF rather than turning negative.
    rate = int(std::min<std::uint32_t>(u32(p + 4), 0x7FFFFFFF));
    align = u16(p + 12);
    bits = u16(p + 14);
    // Samples per block only exist in a format chunk of at least 20 bytes; otherwise it is 0.
    blockSamples = chunk.size() >= 20 ? u16(p + 18) : 0;
    formatFound = true;
}
