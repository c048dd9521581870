// Device contexts on surfaces, and what every device context carries for
// text: the selected font, the text colour, the background colour and the
// background mode, as GDI keeps them (a new context has the stock font,
// black text, a white background and OPAQUE).
//
// A surface's context wraps its pixels as they are (8 or 32 bits a pixel,
// rows in memory in either direction, an 8-bit surface's colour table); a
// 32-bit one is drawn into and read through drawPixels and readPixels like
// a window's. Contexts belong to one thread at a time.
#pragma once

#include "platform/WinTypes.h"
#include "platform/fonts/Font.h"

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

namespace platform {

// The pixels of a surface.
struct SurfaceBits {
    BYTE* topRow;
    // Bytes from a row to the one below it: negative for a bottom-up DIB.
    int stride;
    int width;
    int height;
    int bitsPerPixel; // 8 or 32
    // 256 entries for an 8-bit surface (the table its pixels index).
    const RGBQUAD* colours;
};

// Null for a depth other than 8 or 32, a size that is not positive, missing
// pixels or an 8-bit surface without a colour table.
HDC createSurfaceDC(const SurfaceBits& bits);
// Only contexts from createSurfaceDC (windows' go with releaseDC or
// endPaint).
void deleteDC(HDC dc);
// The surface behind a context; null for a window's.
const SurfaceBits* surfaceBits(HDC dc);

// Each returns what was selected before; null, CLR_INVALID or 0 when the dc
// is null or the value is refused (a font that is not live, a mode other
// than TRANSPARENT or OPAQUE), and then nothing changes.
HFONT selectFont(HDC dc, HFONT font);
COLORREF setTextColor(HDC dc, COLORREF colour);
COLORREF setBkColor(HDC dc, COLORREF colour);
int setBkMode(HDC dc, int mode);

HFONT currentFont(HDC dc);
// The description of the selected font as it was selected (it stays even
// when the font is deleted meanwhile); false for a null dc.
bool currentFontDescription(HDC dc, LOGFONTA* description);
COLORREF getTextColor(HDC dc);
COLORREF getBkColor(HDC dc);
int getBkMode(HDC dc);

// The entry of the colour table that shows colour on an 8-bit surface: the
// index itself for PALETTEINDEX(i) (0x010000ii) and DIBINDEX(i)
// (0x10FF00ii), otherwise the nearest colour (the first of equals); -1
// without a colour table.
int colourIndex(HDC dc, COLORREF colour);

} // namespace platform
