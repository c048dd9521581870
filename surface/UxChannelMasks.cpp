/*
 * Decodes packed 16- or 32-bit pixels into RGBQUAD colours through per-channel masks. Each Channel
 * keeps its mask's shift and width.
 */
#include "surface/UxChannelMasks.h"

#include <bit>

UxChannelMasks UxChannelMasks::plain(int bits) {
    UxChannelMasks masks;
    // Any other bit count leaves the masks invalid, so colour returns black.
    if (bits == 16)
        masks.set(0x7C00, 0x03E0, 0x001F, 16);
    else if (bits == 32)
        masks.set(0x00FF0000, 0x0000FF00, 0x000000FF, 32);
    return masks;
}

bool UxChannelMasks::Channel::set(DWORD value) {
    mask = value;
    if (value == 0)
        return false;
    shift = std::countr_zero(value);
    width = std::popcount(value);
    // One run of bits: shifted down, the mask is all ones.
    DWORD run = value >> shift;
    // For 0x7C00 the shift is 10 and run is 0x1F; 0x1F & 0x20 is 0, so the mask is accepted.
    return (run & (run + 1)) == 0;
}

BYTE UxChannelMasks::Channel::value(DWORD pixel) const {
    DWORD v = (pixel & mask) >> shift;
    if (width >= 8)
        return BYTE(v >> (width - 8));
    // Repeats the channel's bits to fill a byte. For width 5 and v = 0x1F: 0x1F, then 0x3FF with
    // filled = 10; shifting right by 2 gives 0xFF.
    DWORD widened = 0;
    int filled = 0;
    for (; filled < 8; filled += width)
        widened = (widened << width) | v;
    return BYTE(widened >> (filled - 8));
}

bool UxChannelMasks::set(DWORD r, DWORD g, DWORD b, int bits) {
    // A separate branch for 32 bits, because shifting 1u by 32 is undefined.
    DWORD pixel = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    valid = red.set(r) && green.set(g) && blue.set(b) && ((r | g | b) & ~pixel) == 0 &&
            (r & g) == 0 && (r & b) == 0 && (g & b) == 0;
    return valid;
}

bool UxChannelMasks::isPlain32() const {
    return valid && red.mask == 0x00FF0000 && green.mask == 0x0000FF00 && blue.mask == 0x000000FF;
}

RGBQUAD UxChannelMasks::colour(DWORD pixel) const {
    if (!valid)
        return {0, 0, 0, 0};
    return {blue.value(pixel), green.value(pixel), red.value(pixel), 0};
}
