/*
 * Keeps drawing state in HDC records. Surface DCs are made over caller-supplied bits, and each DC
 * stores its font, text and background colours and background mode. Each setter returns the
 * previous value, or a failure value (null, CLR_INVALID or 0) for a null DC. colourIndex maps a
 * colour to an entry of an 8-bit surface's colour table.
 */
#include "platform/window/DeviceContext.h"

#include "platform/window/DeviceContextRecord.h"

#include <climits>

namespace platform {

namespace {

constexpr COLORREF paletteIndexFlag = 0x01000000;
constexpr COLORREF dibIndexFlag = 0x10FF0000;

template <class Value> Value exchange(Value& held, Value value) {
    const Value before = held;
    held = value;
    return before;
}

int squaredDistance(const RGBQUAD& entry, COLORREF colour) {
    const int red = entry.rgbRed - GetRValue(colour);
    const int green = entry.rgbGreen - GetGValue(colour);
    const int blue = entry.rgbBlue - GetBValue(colour);
    // The largest result, 3 * 255 * 255 = 195075, fits in an int.
    return red * red + green * green + blue * blue;
}

} // namespace

HDC createSurfaceDC(const SurfaceBits& bits) {
    // Only 32-bit surfaces and 8-bit surfaces with a colour table are accepted.
    const bool depthKnown = bits.bitsPerPixel == 32 || (bits.bitsPerPixel == 8 && bits.colours);
    if (!depthKnown || !bits.topRow || bits.width <= 0 || bits.height <= 0) {
        return nullptr;
    }
    HDC dc = new HDC__;
    dc->surface = bits;
    return dc;
}

void deleteDC(HDC dc) {
    // DCs without a surface are left alone here.
    if (dc && dc->surface) {
        delete dc;
    }
}

const SurfaceBits* surfaceBits(HDC dc) {
    return dc && dc->surface ? &*dc->surface : nullptr;
}

HFONT selectFont(HDC dc, HFONT font) {
    LOGFONTA description{};
    // A font without a description leaves the DC unchanged and returns null.
    if (!dc || !fontDescription(font, &description)) {
        return nullptr;
    }
    dc->fontDescription = description;
    return exchange(dc->font, font);
}

COLORREF setTextColor(HDC dc, COLORREF colour) {
    return dc ? exchange(dc->textColour, colour) : CLR_INVALID;
}

COLORREF setBkColor(HDC dc, COLORREF colour) {
    return dc ? exchange(dc->backColour, colour) : CLR_INVALID;
}

int setBkMode(HDC dc, int mode) {
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    return exchange(dc->backMode, mode);
}

HFONT currentFont(HDC dc) {
    return dc ? dc->font : nullptr;
}

bool currentFontDescription(HDC dc, LOGFONTA* description) {
    if (!dc) {
        return false;
    }
    *description = dc->fontDescription;
    return true;
}

COLORREF getTextColor(HDC dc) {
    return dc ? dc->textColour : CLR_INVALID;
}

COLORREF getBkColor(HDC dc) {
    return dc ? dc->backColour : CLR_INVALID;
}

int getBkMode(HDC dc) {
    return dc ? dc->backMode : 0;
}

int colourIndex(HDC dc, COLORREF colour) {
    const SurfaceBits* bits = surfaceBits(dc);
    if (!bits || !bits->colours) {
        return -1;
    }
    // A colour carrying the palette-index or DIB-index marker above its low byte gives that byte
    // directly.
    if ((colour & 0xFFFFFF00) == paletteIndexFlag || (colour & 0xFFFFFF00) == dibIndexFlag) {
        return int(colour & 0xFF);
    }
    int nearest = 0;
    int nearestDistance = INT_MAX;
    // All 256 table entries are read. The strict comparison keeps the lowest index on a tie:
    // (10,0,0) is 100 from both (0,0,0) and (20,0,0), so the first of them wins.
    for (int index = 0; index < 256; ++index) {
        const int distance = squaredDistance(bits->colours[index], colour);
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace platform
