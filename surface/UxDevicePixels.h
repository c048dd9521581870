// Copies between surfaces and the 32-bit frame behind a device context,
// whose pixels have the order of a 32-bit surface (blue, green, red,
// unused). Both directions clip to the device context's clip rectangle.
#pragma once

#include "platform/WinTypes.h"
#include "surface/UxBlitArea.h"

#include <cstdint>
#include <functional>

class FCVSurface24;

class UxDevicePixels {
public:
    // Fills count frame pixels from source row y, columns x onwards.
    using RowCopy = std::function<void(int x, int y, int count, std::uint32_t* out)>;

    // Draws area of a source of sourceWidth x sourceHeight, one run of each
    // row through copyRow.
    static void draw(HDC dc, UxBlitArea area, int sourceWidth, int sourceHeight,
                     const RowCopy& copyRow);
    // Reads the target's size of pixels from (x, y) of the device context
    // into the whole target; what lies outside the clip rectangle reads as
    // black.
    static void read(HDC dc, int x, int y, FCVSurface24& target);
    // Runs use on the window's device context; false (use not run) when the
    // window does not exist.
    static bool withWindowDC(HWND window, const std::function<void(HDC)>& use);
};
