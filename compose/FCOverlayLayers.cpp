/*
 * Keeps the overlay pictures in the order they were added. extent and draw both place each picture
 * at the given origin plus its own offset, so the area that extent reports matches what draw
 * covers only when both get the same origin.
 */
#include "compose/FCOverlayLayers.h"

void FCOverlayLayers::add(std::unique_ptr<UxLayerSurface> picture, int x, int y, bool over) {
    m_overlays.push_back({std::move(picture), x, y, over});
}

FCRect FCOverlayLayers::extent(int originX, int originY) const {
    FCRect all;
    for (const Overlay& overlay : m_overlays) {
        const int left = originX + overlay.x;
        const int top = originY + overlay.y;
        // The result is a union over the overlays of both sides, so it bounds the under and over
        // pictures together; with no overlays it is the default-constructed rectangle.
        all.unite(
            FCRect(left, top, left + overlay.picture->width(), top + overlay.picture->height()));
    }
    return all;
}

void FCOverlayLayers::draw(FCVSurface24& target, const FCRect& clip, int originX, int originY,
                           bool over, int alpha, int key) const {
    for (const Overlay& overlay : m_overlays) {
        if (overlay.over != over) {
            continue;
        }
        const int left = originX + overlay.x;
        const int top = originY + overlay.y;
        FCRect area(left, top, left + overlay.picture->width(), top + overlay.picture->height());
        if (area.intersect(clip)) {
            // The source offset is how far clipping moved the left and top edges. For example, a
            // picture at left 10 clipped to clip.left 15 is read from its column 5.
            overlay.picture->drawKeyed(target, area.left, area.top, area.left - left,
                                       area.top - top, area.width(), area.height(), alpha, key);
        }
    }
}
