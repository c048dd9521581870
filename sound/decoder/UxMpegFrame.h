// Recognises the start of an MP3 file: an MPEG-1 Layer III frame header,
// at the start of the file or right after an ID3v2 tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class UxMpegFrame {
public:
    // The offset of the first frame, or -1 when the bytes do not start with one.
    static long findFirstLayer3(std::span<const std::uint8_t> bytes);
    static bool isLayer3Header(const std::uint8_t* header);

private:
    static std::size_t id3v2Size(std::span<const std::uint8_t> bytes);
};
