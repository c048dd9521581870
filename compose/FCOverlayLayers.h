// Pictures drawn with a layer, under or over its own pixels, placed relative
// to the layer's top-left corner on the screen and blended with the layer's
// level and key.
#pragma once

#include "compose/UxLayerSurface.h"
#include "foundation/FCRect.h"

#include <memory>
#include <vector>

class FCOverlayLayers {
public:
    // Takes the picture; over: drawn above the layer's pixels.
    void add(std::unique_ptr<UxLayerSurface> picture, int x, int y, bool over);
    void clear() { m_overlays.clear(); }
    bool isEmpty() const { return m_overlays.empty(); }
    // Their screen area when the layer's top-left corner is at origin.
    FCRect extent(int originX, int originY) const;
    // The overlays of one side, clipped to clip.
    void draw(FCVSurface24& target, const FCRect& clip, int originX, int originY, bool over,
              int alpha, int key) const;

private:
    struct Overlay {
        std::unique_ptr<UxLayerSurface> picture;
        int x, y;
        bool over;
    };
    std::vector<Overlay> m_overlays;
};
