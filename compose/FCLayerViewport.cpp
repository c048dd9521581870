/*
 * Owns a fixed array of layer slots and composes the open ones into the viewport's 24-bit surface,
 * which onPaint hands to the presenter under the picture lock. Layer changes follow one pattern:
 * under the layer lock, the affected layer's area is computed or added to the dirty region; then,
 * with the lock let go, invalidate or compose draws it. m_openLayers records which slots are open,
 * and m_sortedLayers holds the open layers. Groups give the layers of an index range a shared
 * mask.
 */
#include "compose/FCLayerViewport.h"

#include "compose/FCLayerAnimation.h"
#include "compose/UxPlainPresenter.h"
#include "surface/FCVSurface24.h"

FCLayerViewport::FCLayerViewport(HWND parent, int x, int y, int width, int height)
    : FCViewport24(parent, x, y, width, height), m_presenter(std::make_unique<UxPlainPresenter>()) {
    // The dirty region is limited to the composition surface's size.
    m_dirty.setLimit(FCRect(0, 0, surface24().width(), surface24().height()));
}

// Links are forgotten without notices: every layer goes at once.
FCLayerViewport::~FCLayerViewport() {
    // Clearing children and parentIndex on every slot before any close keeps release from calling
    // layerNotify.
    FCAutoLock guard(m_layerLock);
    for (FCLayerSurface& layer : m_layers) {
        layer.children.clear();
        layer.parentIndex = -1;
    }
    // deleteGroup(-1, true) frees every group and clears each sorted layer's group index.
    deleteGroup(-1, true);
    dropBackground();
    m_sortedLayers.clear();
    for (FCLayerSurface& layer : m_layers) {
        layer.close();
    }
}

int FCLayerViewport::kind() const {
    return 14;
}
const char* FCLayerViewport::className() {
    return "FCLayerViewport";
}
const char* FCLayerViewport::title() {
    return "FCLayerViewport";
}

void FCLayerViewport::onPaint(PAINTSTRUCT& paint) {
    // Painting is skipped while m_paintDisabled is set. m_inPaint is 1 only during the presenter
    // call, which runs under the picture lock.
    if (m_paintDisabled) {
        return;
    }
    m_inPaint = 1;
    {
        FCAutoLock picture(m_pictureLock);
        m_presenter->paint(paint.hdc, paint.rcPaint, surface24());
    }
    m_inPaint = 0;
}

void FCLayerViewport::setPicture(const char* file, int colour) {
    const int w = surface24().width();
    const int h = surface24().height();
    {
        FCAutoLock guard(m_layerLock);
        // Opens slot 0 at the full surface size with no key and alpha 16, and its priority becomes
        // 0. It then loads file as an indexed picture, or fills with colour when file is null or
        // empty. The layer is shown after the layer lock is let go.
        if (!openLayer(0, w, h, 0, 0, w, h, 0, 0, w, h, 0, 0, FCVSurface::kNoKey, 16, -1, 0)) {
            return;
        }
        FCLayerSurface& first = m_layers[0];
        if (file && *file) {
            first.surface.load(UxLayerSurface::indexed, file, 0, &first);
            // surfaceRect follows the loaded picture's size, which may differ from the window's.
            first.surfaceRect.set(0, 0, first.surface.width(), first.surface.height());
        } else {
            first.surface.fill(colour, nullptr, nullptr);
        }
    }
    showLayer(0, effectAtOnce, -1);
}

FCRect FCLayerViewport::clientArea() {
    return FCRect(0, 0, surface24().width(), surface24().height());
}

FCLayerSurface* FCLayerViewport::layerAt(int index) {
    // Returns any slot in range, open or not; openLayerAt also requires the slot to be open.
    return index >= 0 && index < slotCount ? &m_layers[index] : nullptr;
}

FCLayerSurface* FCLayerViewport::openLayerAt(int index) {
    return index >= 0 && index < slotCount && m_openLayers.test(index) ? &m_layers[index] : nullptr;
}

const FCVSurface* FCLayerViewport::groupMask(int g) const {
    // Null for a group that is out of range or empty.
    return g >= 0 && g < groupCount && m_groups[g] ? m_groups[g]->mask.get() : nullptr;
}

bool FCLayerViewport::openLayer(int index, int layerWidth, int layerHeight, int surfX, int surfY,
                                int surfW, int surfH, int x, int y, int w, int h, int srcX,
                                int srcY, int colorKey, int alpha, int priority, int openFlags) {
    // Reopens a slot from scratch: any layer already there is closed without presenting, then the
    // slot is opened and attached. Returns false for an out-of-range slot, or when the surface
    // cannot be made, in which case the slot stays closed.
    if (index < 0 || index >= slotCount) {
        return false;
    }
    FCAutoLock guard(m_layerLock);
    // The centring flags replace x or y. For example, a surface 640 wide with layerWidth 200 gives
    // x = 220.
    if (openFlags & centreXFlag) {
        x = (surface24().width() - layerWidth) / 2;
    }
    if (openFlags & centreYFlag) {
        y = (surface24().height() - layerHeight) / 2;
    }
    closeLayer(index, false);
    FCLayerSurface& layer = m_layers[index];
    const int kind =
        (openFlags & trueColourFlag) ? UxLayerSurface::trueColour : UxLayerSurface::indexed;
    if (!layer.open(kind, layerWidth, layerHeight, surfX, surfY, surfW, surfH, colorKey, alpha,
                    openFlags & drawnOnRequestFlag)) {
        return false;
    }
    // A negative priority takes the slot index.
    layer.attach(this, index, priority < 0 ? index : priority, x, y, w, h, srcX, srcY);
    m_sortedLayers.append(&layer, false);
    m_openLayers.set(index);
    // Unless noGroupFlag is given, the layer joins the first group whose range holds its index.
    if (!(openFlags & noGroupFlag)) {
        assignGroup(index);
    }
    return true;
}

void FCLayerViewport::closeLayer(int index, bool present) {
    FCRect area;
    {
        FCAutoLock guard(m_layerLock);
        FCLayerSurface* layer = openLayerAt(index);
        if (!layer) {
            return;
        }
        // The area comes only from a shown layer, and it is taken before close while the
        // rectangles still hold. It is redrawn after the lock is let go.
        if (layer->shown) {
            area = layer->bounds(FCLayerSurface::wholeArea, 0xFFFF);
        }
        m_sortedLayers.remove(layer, false);
        layer->close();
        m_openLayers.reset(index);
    }
    if (!area.isEmpty()) {
        invalidate(area, present);
    }
}

void FCLayerViewport::showLayer(int index, int effect, int alpha) {
    // Index -1 only turns the background on, without redrawing.
    if (index == -1) {
        m_backgroundShown = 1;
        return;
    }
    FCRect area;
    {
        FCAutoLock guard(m_layerLock);
        FCLayerSurface* layer = openLayerAt(index);
        if (!layer) {
            return;
        }
        // alpha applies only when a hidden layer becomes shown and alpha is not negative. Showing
        // a layer that is already shown just redraws it with its current alpha.
        if (!layer->shown && alpha >= 0) {
            layer->setAlpha(alpha);
        }
        layer->shown = 1;
        area = layer->bounds(FCLayerSurface::wholeArea, 0xFFFF);
    }
    // Transitions other than these are revealed at once for now.
    invalidate(area, effect != effectComposeOnly);
}

void FCLayerViewport::hideLayer(int index, bool present) {
    FCRect area;
    {
        FCAutoLock guard(m_layerLock);
        FCLayerSurface* layer = openLayerAt(index);
        // A layer that is closed or already hidden is left alone, with no redraw.
        if (!layer || !layer->shown) {
            return;
        }
        layer->shown = 0;
        area = layer->bounds(FCLayerSurface::wholeArea, 0xFFFF);
    }
    invalidate(area, present);
}

// Runs change on the open layer at index under the layer lock, then composes
// what it marked dirty once the lock is let go.
void FCLayerViewport::changeLayer(int index, bool present,
                                  const std::function<void(FCLayerSurface&)>& change) {
    {
        FCAutoLock guard(m_layerLock);
        FCLayerSurface* layer = openLayerAt(index);
        if (!layer) {
            return;
        }
        change(*layer);
    }
    compose(present);
}

void FCLayerViewport::placeLayer(int index, int x, int y, int w, int h, int srcX, int srcY,
                                 bool present) {
    // The layer's bounds are marked dirty both before and after the move, so the old area and the
    // new one are redrawn.
    changeLayer(index, present, [&](FCLayerSurface& layer) {
        markLayerDirty(index, 0xFFFF);
        layer.place(x, y, w, h, srcX, srcY);
        markLayerDirty(index, 0xFFFF);
    });
}

void FCLayerViewport::setLayerAlpha(int index, int alpha, bool present) {
    changeLayer(index, present, [&](FCLayerSurface& layer) {
        layer.setAlpha(alpha);
        // Only children linked with followsAlpha are added to the dirty area, matching the layers
        // that setAlpha changed.
        markLayerDirty(index, FCLayerSurface::followsAlpha);
    });
}

void FCLayerViewport::setPriority(int index, int priority, bool present) {
    changeLayer(index, present, [&](FCLayerSurface& layer) {
        // The layer is taken out of m_sortedLayers and appended again after its priority changes.
        // A hidden layer marks nothing.
        m_sortedLayers.remove(&layer, false);
        layer.priority = priority;
        m_sortedLayers.append(&layer, false);
        if (layer.shown) {
            markLayerDirty(index, 0xFFFF);
        }
    });
}

void FCLayerViewport::markDirty(const FCRect& rect) {
    FCAutoLock guard(m_layerLock);
    m_dirty.add(rect);
}

void FCLayerViewport::markLayerDirty(int index, unsigned linkMask) {
    FCAutoLock guard(m_layerLock);
    // Index -1 marks the whole client area. For a layer, flags 0x101 take the destRect and
    // overlays of the layer and of linked children that meet linkMask; animations are added from
    // this layer only.
    if (index == -1) {
        m_dirty.add(clientArea());
    } else if (FCLayerSurface* layer = openLayerAt(index)) {
        m_dirty.add(layer->bounds(0x101, linkMask));
        for (const auto& [key, animation] : layer->animations) {
            (void)key;
            m_dirty.add(animation->extent());
        }
    }
}

void FCLayerViewport::invalidate(const FCRect& rect, bool present) {
    {
        // The rect is added under the lock and composed once the lock is let go.
        FCAutoLock guard(m_layerLock);
        m_dirty.add(rect);
    }
    compose(present);
}

void FCLayerViewport::invalidateLayer(int index, bool present) {
    // Index -1 redraws the whole client area; a closed slot redraws nothing.
    if (index == -1) {
        invalidate(clientArea(), present);
        return;
    }
    FCRect area;
    {
        FCAutoLock guard(m_layerLock);
        FCLayerSurface* layer = openLayerAt(index);
        if (!layer) {
            return;
        }
        area = layer->bounds(FCLayerSurface::wholeArea, 0xFFFF);
    }
    invalidate(area, present);
}

void FCLayerViewport::assignGroup(int index) {
    FCAutoLock guard(m_layerLock);
    FCLayerSurface* layer = openLayerAt(index);
    if (!layer) {
        return;
    }
    // The lowest-numbered group whose range holds the index wins. When no group does, the layer's
    // group is left as it was.
    for (int g = 0; g < groupCount; ++g) {
        if (m_groups[g] && m_groups[g]->contains(index)) {
            layer->group = g;
            return;
        }
    }
}

void FCLayerViewport::leaveGroup(int g) {
    FCAutoLock guard(m_layerLock);
    for (FCLayerSurface* layer : m_sortedLayers) {
        // A g of -1 clears the group of every layer in m_sortedLayers.
        if (g == -1 || layer->group == g) {
            layer->group = -1;
        }
    }
}

void FCLayerViewport::deleteGroup(int g, bool detach) {
    FCAutoLock guard(m_layerLock);
    if (g == -1) {
        for (auto& group : m_groups) {
            group.reset();
        }
        if (detach) {
            leaveGroup(-1);
        }
    } else if (g >= 0 && g < groupCount && m_groups[g]) {
        // With detach false, the layers keep their group index after the group is freed, and
        // groupMask then returns null for it.
        if (detach) {
            leaveGroup(g);
        }
        m_groups[g].reset();
    }
}

void FCLayerViewport::setGroup(int g, int first, int last, FCVSurface* mask) {
    // The mask is owned from entry, so it is freed even when g is out of range.
    std::unique_ptr<FCVSurface> owned(mask);
    if (g < 0 || g >= groupCount) {
        return;
    }
    FCAutoLock guard(m_layerLock);
    m_groups[g] = std::make_unique<FCLayerGroup>();
    m_groups[g]->mask = std::move(owned);
    m_groups[g]->first = first;
    m_groups[g]->last = last;
    // Only layers without a group are assigned, and assignGroup may still pick a lower-numbered
    // group. Layers already in a group keep it.
    for (FCLayerSurface* layer : m_sortedLayers) {
        if (layer->group == -1) {
            assignGroup(layer->index);
        }
    }
}

void FCLayerViewport::dropBackground() {
    FCAutoLock guard(m_layerLock);
    m_background.reset();
    m_backgroundOffset.setEmpty();
}

int FCLayerViewport::layerNotify(int index, int code, int other) {
    FCAutoLock guard(m_layerLock);
    FCLayerSurface* layer = openLayerAt(index);
    // Returns 1 when the slot is not open; otherwise it returns the layer's own answer.
    return layer ? layer->linkMessage(code, other) : 1;
}

void FCLayerViewport::setBackground(FCVSurface24* picture) {
    FCAutoLock guard(m_layerLock);
    // Takes ownership of picture and frees any previous one.
    m_background.reset(picture);
}

void FCLayerViewport::setBackgroundOffset(int x, int y) {
    FCAutoLock guard(m_layerLock);
    // The offset is kept as an empty rectangle at x, y.
    m_backgroundOffset.set(x, y, x, y);
}

void FCLayerViewport::setBackgroundShown(bool shown) {
    FCAutoLock guard(m_layerLock);
    m_backgroundShown = shown ? 1 : 0;
}

void FCLayerViewport::setFreeze(int value) {
    FCAutoLock guard(m_layerLock);
    m_freeze = value;
}

void FCLayerViewport::setZoom(const FCRect& rect, int split, int mode) {
    FCAutoLock guard(m_layerLock);
    m_zoomRect = rect;
    m_zoomSplit = split;
    m_zoomMode = mode;
    // An empty rect drops both zoom surfaces. Otherwise they are made once at the composition size
    // and kept across later calls.
    if (rect.isEmpty()) {
        m_zoomView.reset();
        m_zoomWorld.reset();
    } else if (!m_zoomView) {
        m_zoomView = std::make_unique<FCVSurface24>(surface24().width(), surface24().height());
        m_zoomWorld = std::make_unique<FCVSurface24>(surface24().width(), surface24().height());
    }
}
