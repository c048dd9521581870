// A rectangle of pixels seen from its top row down: pitch is the distance
// in bytes from one row to the row below it (negative for bottom-up
// surfaces).
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>

struct UxPixelView {
    BYTE* top;
    std::ptrdiff_t pitch;
    int width, height;

    BYTE* row(int y) const { return top + pitch * y; }
};
