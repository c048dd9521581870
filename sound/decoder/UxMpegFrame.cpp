/*
 * Recognises where an MP3's first MPEG-1 Layer III frame starts. findFirstLayer3 skips an ID3v2
 * tag if there is one, then accepts only a valid frame header at exactly that offset; it does not
 * scan further.
 */
#include "sound/decoder/UxMpegFrame.h"

#include <cstring>

bool UxMpegFrame::isLayer3Header(const std::uint8_t* h) {
    // Sync (11 bits), version MPEG-1 (11), layer III (01); protection bit free.
    if (h[0] != 0xFF || (h[1] & 0xFE) != 0xFA)
        return false;
    int bitrateIndex = h[2] >> 4;
    int rateIndex = (h[2] >> 2) & 3;
    // Bitrate indexes 0 (free format) and 15 and sample-rate index 3 are refused.
    return bitrateIndex != 0 && bitrateIndex != 15 && rateIndex != 3;
}

std::size_t UxMpegFrame::id3v2Size(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 10 || std::memcmp(bytes.data(), "ID3", 3) != 0)
        return 0;
    const std::uint8_t* size = bytes.data() + 6;
    if ((size[0] | size[1] | size[2] | size[3]) & 0x80)
        return 0;
    // Each size byte holds 7 bits, and a set top bit is taken as no tag. E.g. 00 00 02 01 gives
    // 2*128+1 = 257 body bytes, so the frame is looked for at 267.
    std::size_t body = std::size_t(size[0]) << 21 | size[1] << 14 | size[2] << 7 | size[3];
    bool footer = bytes[5] & 0x10;
    return 10 + body + (footer ? 10 : 0);
}

long UxMpegFrame::findFirstLayer3(std::span<const std::uint8_t> bytes) {
    std::size_t at = id3v2Size(bytes);
    if (at + 4 > bytes.size() || !isLayer3Header(bytes.data() + at))
        return -1;
    return long(at);
}
