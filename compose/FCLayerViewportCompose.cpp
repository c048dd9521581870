// The composition pass of the layer viewport.
#include "compose/FCLayerViewport.h"

#include "surface/FCVSurface24.h"

#include <climits>

// The pass holds the layer lock, the dirty set's lock and, while it draws,
// the picture lock that painting takes. The repaint that follows runs after
// all are released: it waits for the window's thread, whose handlers may
// want the layers (and a paint the picture).
void FCLayerViewport::compose(bool present) {
    std::vector<FCRect> painted;
    {
        FCAutoLock layers(m_layerLock);
        FCAutoLock dirt(m_dirty.lock());
        if (m_freeze < 0 || m_dirty.isEmpty()) {
            return;
        }
        findOccluder();
        FCAutoLock picture(m_pictureLock);
        if (m_zoomView) {
            composeZoomed();
        } else {
            for (const FCRect* rect : m_dirty.rects()) {
                composeRect(surface24(), *rect, INT_MAX);
            }
        }
        // Without a proxy window the picture is never larger than it.
        m_displayFlags &= ~proxySmaller;
        if (present) {
            for (const FCRect* rect : m_dirty.rects()) {
                painted.push_back(*rect);
            }
        }
        m_dirty.clear();
    }
    repaint(painted);
}

void FCLayerViewport::repaint(const std::vector<FCRect>& rects) {
    for (const FCRect& rect : rects) {
        redraw(&rect, false);
    }
}

void FCLayerViewport::composeRect(FCVSurface24& target, const FCRect& rect, int below) {
    if (m_occluder == -1 && m_background && m_backgroundShown) {
        FCRect area = rect;
        if (area.intersect(FCRect(0, 0, target.width(), target.height()))) {
            m_background->copyTo(target, area.left, area.top, area.left + m_backgroundOffset.left,
                                 area.top + m_backgroundOffset.top, area.width(), area.height());
        }
    }
    for (FCLayerSurface* layer : m_sortedLayers) {
        // By slot index, not by place in the stacking order: the occluder
        // hides the slots below its own.
        if (layer->index >= m_occluder && layer->index < below) {
            layer->draw(target, rect, nullptr, 0);
        }
    }
}

// A layer hides everything under it when it is shown, opaque everywhere and
// its pixels cover the whole client area.
bool FCLayerViewport::isOccluder(FCLayerSurface& layer) {
    const UxLayerSurface& pixels = layer.altSurface ? *layer.altSurface : layer.surface;
    if (!layer.shown || layer.alpha != 16 || layer.effectiveKey(true) != FCVSurface::kNoKey ||
        layer.group >= 0 || layer.mask || layer.isTiled() || layer.sourceSurface ||
        !pixels.isPlain()) {
        return false;
    }
    FCRect onScreen = layer.surfaceRect;
    onScreen.offset(layer.destRect.left - layer.srcRect.left,
                    layer.destRect.top - layer.srcRect.top);
    return onScreen.intersect(layer.destRect) && onScreen.contains(clientArea());
}

int FCLayerViewport::findOccluder() {
    FCAutoLock guard(m_layerLock);
    m_occluder = -1;
    // The last match in ascending priority is the topmost.
    for (FCLayerSurface* layer : m_sortedLayers) {
        if (isOccluder(*layer)) {
            m_occluder = layer->index;
        }
    }
    return m_occluder;
}

void FCLayerViewport::composeZoomed() {
    for (FCLayerSurface* layer : m_sortedLayers) {
        if (layer->sourceSurface) {
            markLayerDirty(layer->index, 255);
        }
    }
    if (m_zoomRect.isEmpty()) {
        return;
    }
    FCRect box = m_dirty.boundingBox();
    if (box.intersect(m_zoomRect)) {
        for (const FCRect* rect : m_dirty.rects()) {
            composeRect(*m_zoomWorld, *rect, m_zoomSplit);
        }
        scaleWorld();
    }
    mapZoomedDirt();
    for (const FCRect* rect : m_dirty.rects()) {
        m_zoomView->copyTo(surface24(), rect->left, rect->top, rect->left, rect->top, rect->width(),
                           rect->height());
        for (FCLayerSurface* layer : m_sortedLayers) {
            if (layer->index >= m_zoomSplit && layer->index >= m_occluder) {
                layer->draw(surface24(), *rect, nullptr, 0);
            }
        }
    }
}

// The zoom rectangle of the world over the whole view.
void FCLayerViewport::scaleWorld() {
    FCVSurface24& view = *m_zoomView;
    const FCRect& z = m_zoomRect;
    constexpr int smoothLimit = 8100;
    if (m_zoomMode == 2 && view.width() <= smoothLimit && view.height() <= smoothLimit &&
        z.width() <= smoothLimit && z.height() <= smoothLimit) {
        m_zoomWorld->scaleBilinear(view, 0, 0, view.width(), view.height(), z.left, z.top,
                                   z.width(), z.height());
        return;
    }
    m_zoomWorld->stretchTo24(view, 0, 0, view.width(), view.height(), z.left, z.top, z.width(),
                             z.height(), 1);
    if (m_zoomMode == 3) {
        m_zoomMode = 1;
    }
}

// The dirty rectangles, in world coordinates, add the picture's rectangles
// they are shown in (sizes rounded up).
void FCLayerViewport::mapZoomedDirt() {
    const FCRect& z = m_zoomRect;
    const long long W = surface24().width();
    const long long H = surface24().height();
    const long long zw = z.width();
    const long long zh = z.height();
    auto mapped = [&](FCRect r) {
        if (!r.intersect(z)) {
            return FCRect();
        }
        const long long x0 = W * (r.left - z.left) / zw;
        const long long y0 = H * (r.top - z.top) / zh;
        const long long w = (r.width() * W + zw - 1) / zw;
        const long long h = (r.height() * H + zh - 1) / zh;
        return FCRect(LONG(x0), LONG(y0), LONG(x0 + w), LONG(y0 + h));
    };
    std::vector<FCRect> shown;
    if (m_dirty.count() < 5) {
        for (const FCRect* rect : m_dirty.rects()) {
            shown.push_back(mapped(*rect));
        }
    } else {
        shown.push_back(mapped(m_dirty.boundingBox()));
    }
    // The rectangles stay as well: the layers drawn over the zoomed picture
    // are in the picture's own coordinates.
    for (const FCRect& rect : shown) {
        m_dirty.add(rect);
    }
}
