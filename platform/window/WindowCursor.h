// Cursors: the standard ones by number and those read from Windows cursor
// files (.cur: an icon directory whose images are device-independent
// bitmaps with an AND mask, or PNG images). The backends read a cursor's
// image through this header.
#pragma once

#include "platform/window/Window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct CursorImage {
    int width = 0;
    int height = 0;
    POINT hotspot{};
    std::vector<std::uint32_t> argb; // rows top-down, alpha in the high byte
};

// Reads the largest image of a cursor file; false for anything that is not
// a well-formed cursor file.
bool readCursorFile(const std::string& bytes, CursorImage& out);

// The IDC_* number of a standard cursor; 0 for a cursor from a file.
int standardCursorId(HCURSOR cursor);
// The image of a cursor from a file; null for a standard cursor.
const CursorImage* cursorImage(HCURSOR cursor);

} // namespace platform
