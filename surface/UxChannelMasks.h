// The colour masks of a packed bitmap of 16 or 32 bits per pixel
// (BI_BITFIELDS), or the fixed ones of BI_RGB: 5-5-5 for 16 bits, 8-8-8
// for 32. Each mask must be one run of set bits inside the pixel, and no
// two may share a bit; channels narrower than 8 bits are widened by
// repeating their bits, as Windows draws them.
#pragma once

#include "platform/WinTypes.h"

class UxChannelMasks {
public:
    // The masks of BI_RGB pixels of 16 or 32 bits.
    static UxChannelMasks plain(int bits);
    // False (and no valid masks) for a mask of 0, one that is not a single
    // run of bits or reaches beyond the pixel, or masks that overlap.
    bool set(DWORD red, DWORD green, DWORD blue, int bits);

    bool isValid() const { return valid; }
    // Blue, green and red in memory order, like a 32-bit BI_RGB pixel.
    bool isPlain32() const;
    RGBQUAD colour(DWORD pixel) const;

private:
    struct Channel {
        DWORD mask = 0;
        int shift = 0;
        int width = 0;
        bool set(DWORD value);
        BYTE value(DWORD pixel) const;
    };

    Channel red, green, blue;
    bool valid = false;
};
