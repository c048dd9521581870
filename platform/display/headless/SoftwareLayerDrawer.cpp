/*
 * Redraws, into a window's pixels, only the part of the scaled layer that a changed rectangle of
 * its picture can affect. reach() widens the change by the filter's reach on both sides, scales it
 * to client pixels rounding outward, and clamps it to the client area. draw() clips that result to
 * the drawing clip and asks the scaler for just those pixels of the picture scaled whole.
 */
#include "platform/display/headless/SoftwareLayerDrawer.h"

#include "platform/display/SurfaceLayer.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Texels a filter reads on either side of a pixel's centre (Lanczos-3),
// and pixels a reduction reaches on either side of a texel.
constexpr std::int64_t kReach = 3;

LONG scaledDown(std::int64_t edge, LONG to, LONG from) {
    std::int64_t product = edge * to;
    // Rounds toward minus infinity even for negative edges: -3 × 3 / 2 gives -5, not the -4 that
    // plain integer division would.
    return LONG(product >= 0 ? product / from : -((-product + from - 1) / from));
}

LONG scaledUp(std::int64_t edge, LONG to, LONG from) {
    return LONG((edge * to + from - 1) / from);
}

} // namespace

RECT SoftwareLayerDrawer::reach(const RECT& changed, SIZE picture, SIZE client) {
    // With a picture 100 wide in a client 200 wide, a change from x 10 to 20 reaches from 7 × 2 -
    // 3 = 11 to 23 × 2 + 3 = 49.
    RECT r{scaledDown(changed.left - kReach, client.cx, picture.cx) - LONG(kReach),
           scaledDown(changed.top - kReach, client.cy, picture.cy) - LONG(kReach),
           scaledUp(changed.right + kReach, client.cx, picture.cx) + LONG(kReach),
           scaledUp(changed.bottom + kReach, client.cy, picture.cy) + LONG(kReach)};
    return RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min(r.right, client.cx),
                std::min(r.bottom, client.cy)};
}

void SoftwareLayerDrawer::draw(SurfaceLayer& layer) {
    RECT client{};
    if (!getClientRect(layer.window(), &client) || client.right <= 0 || client.bottom <= 0) {
        return;
    }
    const SIZE size{client.right, client.bottom};
    const auto scaler = softwareScaler();
    HDC dc = getDC(layer.window());
    drawPixels(dc, [&](const PixelAccess& access) {
        layer.takeChanges(size, [&](const ConstPixelSpan& picture, const RECT& changed,
                                    ScaleFilter filter) {
            if (changed.left >= changed.right || changed.top >= changed.bottom) {
                return;
            }
            RECT target = reach(changed, SIZE{picture.width, picture.height}, size);
            target =
                RECT{std::max(target.left, access.clip.left), std::max(target.top, access.clip.top),
                     std::min(target.right, access.clip.right),
                     std::min(target.bottom, access.clip.bottom)};
            if (target.left >= target.right || target.top >= target.bottom) {
                return;
            }
            const PixelSpan into{access.at(target.left, target.top), access.pitch,
                                 int(target.right - target.left), int(target.bottom - target.top)};
            // Passing the whole scaled size and the target's offset lets the scaler compute each
            // pixel from its position, so the result matches a full redraw.
            scaler->scale(filter, picture, size.cx, size.cy, into, target.left, target.top);
        });
    });
    releaseDC(layer.window(), dc);
}

} // namespace platform
