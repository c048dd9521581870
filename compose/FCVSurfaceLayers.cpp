// The surfaces' operations on layer pictures and rectangle sets. They live
// with the layers, which the surfaces only know by name; each tells the
// layer picture it drew into which of its pixels changed.
#include "compose/FCRectSet.h"
#include "compose/UxLayerSurface.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/UxTiling.h"

namespace {

// The area of a drawing into a layer picture, cut to the picture.
FCRect changedArea(const UxLayerSurface& layer, const FCRect& area) {
    // The area is cut to (0,0,width,height), so a drawing that lies partly off the picture reports
    // only its part on the picture.
    FCRect changed = area;
    changed.intersect(FCRect(0, 0, layer.width(), layer.height()));
    return changed;
}

void tellChanged(UxLayerSurface& layer, const FCRect& area) {
    const FCRect changed = changedArea(layer, area);
    if (changed.isEmpty()) {
        return;
    }
    // Only the pixel store that the layer has is told; a layer picture with neither gets no
    // notice.
    if (UxLayerVSurface8* pixels = layer.indexedSurface()) {
        pixels->changed(&changed);
    } else if (UxLayerVSurface24* pixels = layer.trueColourSurface()) {
        pixels->changed(&changed);
    }
}

FCRect wholeOrArea(const UxLayerSurface& layer, const FCRect* area) {
    return area ? *area : FCRect(0, 0, layer.width(), layer.height());
}

// The set's lock is held for the whole walk, as rects() requires, so no add can change the list
// while it is being read.
template <class Draw> void eachRect(const FCRectSet& rects, Draw draw) {
    FCAutoLock guard(rects.lock());
    for (const FCRect* rect : rects.rects()) {
        draw(*rect);
    }
}

} // namespace

// The draw is chosen by the layer's pixel format: stretchTo for an indexed picture, stretchTo24
// for a true-colour one. With neither, nothing is drawn and false is returned. The change is
// reported only after a successful draw, as the destination rectangle cut to the picture.
bool FCVSurface::drawTo(UxLayerSurface& layer, int dx, int dy, int dw, int dh, int sx, int sy,
                        int sw, int sh, int flags) {
    bool drawn = false;
    if (UxLayerVSurface8* pixels = layer.indexedSurface()) {
        drawn = stretchTo(*pixels, dx, dy, dw, dh, sx, sy, sw, sh, flags);
    } else if (UxLayerVSurface24* pixels = layer.trueColourSurface()) {
        drawn = stretchTo24(*pixels, dx, dy, dw, dh, sx, sy, sw, sh, flags);
    }
    if (drawn) {
        tellChanged(layer, FCRect(dx, dy, dx + dw, dy + dh));
    }
    return drawn;
}

// A null area means the whole picture. An indexed target uses the surface's own tiling; a
// true-colour target is filled with repeated copies, each piece read from this surface's top-left.
void FCVSurface::tile(UxLayerSurface& layer, const FCRect* area, bool takePalette) {
    const FCRect box = wholeOrArea(layer, area);
    if (UxLayerVSurface8* pixels = layer.indexedSurface()) {
        tile(*pixels, &box, takePalette);
    } else if (UxLayerVSurface24* pixels = layer.trueColourSurface()) {
        UxTiling::each(box, width(), height(), pixels->width(), pixels->height(),
                       [&](int x, int y, int w, int h) { copyTo24(*pixels, x, y, 0, 0, w, h); });
    } else {
        // With no pixel store nothing was drawn, so no change is reported.
        return;
    }
    tellChanged(layer, box);
}

void FCVSurface::copyPalette(const UxLayerSurface& layer) {
    if (const UxLayerVSurface8* pixels = layer.indexedSurface()) {
        // A true-colour layer has no palette, so for it this call does nothing.
        copyPalette(static_cast<const FCVSurface&>(*pixels));
    }
}

void FCVSurface::draw(HDC dc, const FCRectSet& rects) {
    eachRect(rects, [&](const FCRect& rect) { draw(dc, rect); });
}

void FCVSurface24::tile(UxLayerSurface& layer, const FCRect* area) {
    const FCRect box = wholeOrArea(layer, area);
    if (UxLayerVSurface24* pixels = layer.trueColourSurface()) {
        tile(*pixels, &box);
    } else if (UxLayerVSurface8* pixels = layer.indexedSurface()) {
        // Each tile is converted from this surface into the indexed picture with reduceTo,
        // starting at the source's top-left.
        UxTiling::each(
            box, width(), height(), pixels->width(), pixels->height(),
            [&](int x, int y, int w, int h) { reduceTo(*pixels, x, y, w, h, 0, 0, w, h); });
    } else {
        return;
    }
    tellChanged(layer, box);
}

void FCVSurface24::draw(HDC dc, const FCRectSet& rects) {
    eachRect(rects, [&](const FCRect& rect) { draw(dc, rect); });
}
