/*
 * Moves pixels between surfaces and a device context's frame through platform callbacks. Each
 * direction converts its rectangle into clip-relative coordinates and clips it with UxBlitArea,
 * then copies row by row.
 */
#include "surface/UxDevicePixels.h"

#include "platform/window/Window.h"
#include "surface/FCVSurface24.h"

#include <algorithm>

void UxDevicePixels::draw(HDC dc, UxBlitArea area, int sourceWidth, int sourceHeight,
                          const RowCopy& copyRow) {
    platform::drawPixels(dc, [&](const platform::PixelAccess& pixels) {
        const RECT& clip = pixels.clip;
        // The target position is made relative to the clip rectangle so that UxBlitArea can clip
        // against the clip's size; clip.left and clip.top are added back when the frame is
        // addressed.
        UxBlitArea inClip{
            area.dx - clip.left, area.dy - clip.top, area.sx, area.sy, area.w, area.h};
        if (!inClip.clip(clip.right - clip.left, clip.bottom - clip.top, sourceWidth,
                         sourceHeight)) {
            return;
        }
        for (int i = 0; i < inClip.h; ++i) {
            copyRow(inClip.sx, inClip.sy + i, inClip.w,
                    pixels.at(clip.left + inClip.dx, clip.top + inClip.dy + i));
        }
    });
}

void UxDevicePixels::read(HDC dc, int x, int y, FCVSurface24& target) {
    // Cleared first, so any part the clip rectangle does not cover stays black.
    target.fill(0);
    platform::readPixels(dc, [&](const platform::PixelReadAccess& pixels) {
        const RECT& clip = pixels.clip;
        // Here the surface is the copy's target and the frame is its source, starting at (x, y)
        // relative to the clip.
        UxBlitArea fromClip{0, 0, x - clip.left, y - clip.top, target.width(), target.height()};
        if (!fromClip.clip(target.width(), target.height(), clip.right - clip.left,
                           clip.bottom - clip.top)) {
            return;
        }
        for (int i = 0; i < fromClip.h; ++i) {
            const std::uint32_t* from =
                pixels.at(clip.left + fromClip.sx, clip.top + fromClip.sy + i);
            auto* to = reinterpret_cast<std::uint32_t*>(target.row(fromClip.dy + i)) + fromClip.dx;
            // The frame's fourth byte is unused; a surface's is 0.
            std::transform(from, from + fromClip.w, to,
                           [](std::uint32_t pixel) { return pixel & 0xFFFFFF; });
        }
    });
}

bool UxDevicePixels::withWindowDC(HWND window, const std::function<void(HDC)>& use) {
    HDC dc = platform::getDC(window);
    if (!dc) {
        return false;
    }
    // Releases the DC after use returns.
    use(dc);
    platform::releaseDC(window, dc);
    return true;
}
