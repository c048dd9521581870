// Logical fonts: the description of a font that a device context selects
// for text. Glyphs and metrics come from the face that the description
// names.
#pragma once

#include "platform/WinTypes.h"

struct HFONT__;
using HFONT = HFONT__*;

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

namespace platform {

// A font made from the description; the face name is cut to 31 bytes.
HFONT createFontIndirect(const LOGFONTA& description);
// False for the stock font and for a handle that is not a live font. A
// device context that still has the font selected keeps drawing with its
// description.
bool deleteFont(HFONT font);
// The description of a live font; false otherwise.
bool fontDescription(HFONT font, LOGFONTA* description);
// The font every device context starts with: "System", 16 pixels, bold,
// Shift-JIS character set. Never deleted.
HFONT stockFont();

} // namespace platform
