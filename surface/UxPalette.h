// Colour tables and the fixed conversions between opacity levels (0-16)
// and opacity bytes (0-255).
#pragma once

#include "platform/WinTypes.h"

class UxPalette {
public:
    // Entry i = (i, i, i).
    static void greyRamp(RGBQUAD* table);
    // The 20 static colours of a palettised display at 0-9 and 246-255, the grey
    // ramp elsewhere.
    static void staticColours(RGBQUAD* table);
    // table = from + (to - from) * step / steps per channel.
    static void blend(RGBQUAD* table, const RGBQUAD* from, const RGBQUAD* to, int step, int steps);
    // The grey index of a colour on the grey ramp: (151 g + 77 r + 28 b) / 256,
    // 0 up to 15 and 255 above 236.
    static BYTE greyIndex(RGBQUAD colour);

    // The entry of table nearest to the colour (squared distance; the lowest
    // index among equals).
    static BYTE nearest(const RGBQUAD* table, BYTE red, BYTE green, BYTE blue);

    // level * 16 for 0-15, 255 for 16, 0 above.
    static BYTE levelToByte(BYTE level) {
        return level < 16 ? BYTE(level * 16) : level == 16 ? 255 : 0;
    }
    // min(16, (byte + 8) >> 4).
    static BYTE byteToLevel(BYTE value) { return value >= 248 ? 16 : BYTE((value + 8) >> 4); }
};
