/*
 * Keeps one layer's pixels, geometry and attachments, and draws the layer into the viewport's
 * 24-bit composition surface. open makes the surface, and release and reset undo it. attach binds
 * the layer to a viewport slot; after that, sibling lookups, link notices and dirty marking go
 * through that viewport. Links form a graph over slot indices, and bounds and setAlpha walk it
 * with a bitset of visited slots so each layer is handled once. draw picks tiled or untiled
 * drawing; both hand drawPiece a screen rectangle and a surface position, and drawPiece layers the
 * overlays, the pixels and the chosen mask.
 */
#include "compose/FCLayerSurface.h"

#include "compose/FCLayerAnimation.h"
#include "compose/FCLayerViewport.h"

#include <algorithm>

namespace {

// x wrapped into 0 <= x < period by whole periods.
int wrap(int x, int period) {
    // C++ % keeps the sign of x, so a negative remainder gets one period added: wrap(-3, 10) gives
    // -3 + 10 = 7, and wrap(23, 10) gives 3. period must be nonzero.
    const int r = x % period;
    return r < 0 ? r + period : r;
}

} // namespace

FCLayerSurface::FCLayerSurface() {
    // The surface reports back to this layer; reset sets the owner again.
    surface.setOwner(this);
}

FCLayerSurface::~FCLayerSurface() {
    // release has already deleted the animations, so the second call finds the map empty.
    release();
    deleteAnimations();
}

void FCLayerSurface::deleteAnimations() {
    // The map owns its animations: each one is deleted before the map is emptied.
    for (auto& [key, animation] : animations) {
        delete animation;
    }
    animations.clear();
}

void FCLayerSurface::release() {
    // Detaches everything attached to the layer but keeps its geometry, key and alpha. Each link
    // is also undone on the other side through the viewport.
    deleteAnimations();
    // Each child is told to drop this layer as its parent. Without a viewport the notices are
    // skipped and the map is simply cleared.
    for (const auto& [child, bits] : children) {
        if (viewport) {
            viewport->layerNotify(child, unlinkParent, index);
        }
    }
    children.clear();
    // The parent is told to forget this layer as its child. parentIndex itself stays set here and
    // is cleared only by reset.
    if (viewport && parentIndex >= 0) {
        viewport->layerNotify(parentIndex, unlinkChild, index);
    }
    group = -1;
    overlays.clear();
    delete altSurface;
    altSurface = nullptr;
    // altState goes back to -1, 0, the values it starts with.
    altState[0] = -1;
    altState[1] = 0;
    // A stretched layer first takes its source picture back as its own surface.
    restoreFromSource();
    if (itemMap) {
        // The sprite table is cleared under the layer's own lock.
        FCAutoLock guard(lock);
        std::fill(std::begin(spriteTable), std::end(spriteTable), nullptr);
        itemMap.reset();
    }
    delete mask;
    mask = nullptr;
}

void FCLayerSurface::reset() {
    // Returns every field to its starting value after release. The surface is not released here,
    // which is why open's failure path and close call surface.release separately.
    release();
    viewport = nullptr;
    index = -1;
    destRect.setEmpty();
    alpha = 16;
    srcRect.setEmpty();
    layerWidth = layerHeight = 0;
    palette = scobjPalette();
    percent = 100;
    surfaceRect.setEmpty();
    colorKey = -2;
    shown = 0;
    priority = 0;
    tiled = 0;
    std::fill(std::begin(scrollState), std::end(scrollState), 0);
    tileMode = 0;
    flags = 0;
    names[0] = "";
    names[1] = "";
    children.clear();
    parentIndex = -1;
    surface.setOwner(this);
    lastSrcRect.setEmpty();
    lastDestRect.setEmpty();
    extra.reset();
    // release has already deleted these animations, so clearing drops no live pointers.
    animations.clear();
}

bool FCLayerSurface::open(int kind, int layerWidth, int layerHeight, int surfX, int surfY,
                          int surfW, int surfH, int colorKey, int alpha, int flag) {
    // release runs first, so a reopened layer starts without its old links, mask, overlays or
    // animations. When surface.create returns nonzero, the layer is reset and its surface
    // released.
    release();
    this->layerWidth = layerWidth;
    this->layerHeight = layerHeight;
    this->colorKey = colorKey;
    this->alpha = alpha;
    // Any nonzero flag marks the layer drawnOnRequest and clears every other flag.
    flags = flag ? drawnOnRequest : 0;
    if (surface.create(kind, surfW, surfH, this) != 0) {
        reset();
        surface.release();
        return false;
    }
    // The palette always reports 256 entries: the indexed surface's colours, or all zero for a
    // true-colour surface.
    palette.count = 256;
    if (const UxLayerVSurface8* pixels = surface.indexedSurface()) {
        std::copy_n(pixels->colors(), 256, palette.entries);
    } else {
        std::fill(std::begin(palette.entries), std::end(palette.entries), RGBQUAD{});
    }
    // surfaceRect places the surface in the layer's space at surfX, surfY, using the size the
    // surface reports after create.
    surfaceRect.set(surfX, surfY, surfX + surface.width(), surfY + surface.height());
    // A key of -1 takes the colour of the top-left pixel at open time.
    if (colorKey == -1) {
        this->colorKey = surface.pixel(0, 0);
    }
    return true;
}

int FCLayerSurface::attach(FCLayerViewport* viewport, int index, int priority, int x, int y, int w,
                           int h, int srcX, int srcY) {
    // Returns 0 and changes nothing when the layer already has a viewport. The viewport is stored
    // only after place has set both rectangles.
    if (this->viewport) {
        return 0;
    }
    this->index = index;
    this->priority = priority;
    place(x, y, w, h, srcX, srcY);
    this->viewport = viewport;
    return 1;
}

void FCLayerSurface::place(int x, int y, int w, int h, int srcX, int srcY) {
    // A width or height of zero or less keeps destRect's current size, so both rectangles get the
    // same size. For example, with destRect 100 x 50, place(10, 20, 0, 0, 5, 5) gives srcRect
    // (5,5)-(105,55) and destRect (10,20)-(110,70).
    if (w <= 0) {
        w = destRect.width();
    }
    if (h <= 0) {
        h = destRect.height();
    }
    srcRect.set(srcX, srcY, srcX + w, srcY + h);
    srcRect.normalize();
    destRect.set(x, y, x + w, y + h);
    destRect.normalize();
}

void FCLayerSurface::close() {
    // Does nothing for a layer that was never attached. Otherwise it releases, resets (which drops
    // the viewport) and frees the surface.
    if (viewport) {
        release();
        reset();
        surface.release();
    }
}

FCLayerSurface* FCLayerSurface::sibling(int other) const {
    return viewport ? viewport->openLayerAt(other) : nullptr;
}

FCRect FCLayerSurface::bounds(unsigned flags, unsigned linkMask) {
    Visited visited;
    return boundsOnce(flags, linkMask, visited);
}

// Each layer of a linked group counts once, so a cycle of links ends.
FCRect FCLayerSurface::boundsOnce(unsigned flags, unsigned linkMask, Visited& visited) {
    // sourceOnly returns srcRect alone, without visiting or pruning any children.
    if (flags & sourceOnly) {
        return srcRect;
    }
    // An index outside the slot range is not recorded as visited.
    if (index >= 0 && index < slotCount) {
        visited.set(std::size_t(index));
    }
    FCRect area;
    // Bit 0x1 adds destRect. wholeArea (0x301) asks for destRect, overlays and animations
    // together.
    if (flags & 0x1) {
        area = destRect;
    }
    if (flags & 0x100) {
        // Overlay extents are measured from destRect's top-left corner.
        area.unite(overlays.extent(destRect.left, destRect.top));
    }
    if (flags & 0x200) {
        for (const auto& [key, animation] : animations) {
            area.unite(animation->extent());
        }
    }
    // A child whose link bits meet linkMask but whose slot is no longer open is erased from the
    // map during the walk. Children not selected by linkMask are kept and add nothing.
    for (auto it = children.begin(); it != children.end();) {
        FCLayerSurface* child = (it->second & linkMask) ? sibling(it->first) : nullptr;
        if ((it->second & linkMask) && !child) {
            it = children.erase(it);
            continue;
        }
        // A child already visited, for example through a cycle of links, adds nothing more.
        if (child && !visited.test(std::size_t(it->first))) {
            area.unite(child->boundsOnce(flags, linkMask, visited));
        }
        ++it;
    }
    return area;
}

void FCLayerSurface::setAlpha(int a) {
    Visited visited;
    setAlphaOnce(a, visited);
}

void FCLayerSurface::setAlphaOnce(int a, Visited& visited) {
    if (index >= 0 && index < slotCount) {
        visited.set(std::size_t(index));
    }
    // Children get the value this layer takes, so a layer with alphaLockedToZero passes 0 down to
    // its followers.
    const int value = (flags & alphaLockedToZero) ? 0 : a;
    for (auto it = children.begin(); it != children.end();) {
        // Only children linked with followsAlpha are walked. A followsAlpha child whose slot is
        // closed is erased from the map.
        if (!(it->second & followsAlpha)) {
            ++it;
            continue;
        }
        FCLayerSurface* child = sibling(it->first);
        if (!child) {
            it = children.erase(it);
            continue;
        }
        if (!visited.test(std::size_t(it->first))) {
            child->setAlphaOnce(value, visited);
        }
        ++it;
    }
    // This layer's alpha is set after its children's.
    alpha = value;
}

bool FCLayerSurface::isVisible(unsigned drawFlags) const {
    // A layer counts as asked for when it is shown, or when drawFlags bit 0 is set and it is
    // marked drawnOnRequest. It must also have a positive alpha, an overlay or a mask, because a
    // mask draws even at alpha 0.
    const bool asked = shown || ((drawFlags & 1) && (flags & drawnOnRequest));
    return asked && (alpha > 0 || !overlays.isEmpty() || mask);
}

int FCLayerSurface::effectiveKey(bool resolve) const {
    // With resolve false, a key of -1 reads the top-left pixel on each call. Otherwise the stored
    // key is returned, -1 included.
    if (colorKey == -1 && !resolve) {
        return surface.pixel(0, 0);
    }
    return colorKey;
}

void FCLayerSurface::surfaceChanged(const FCRect* rect) {
    // Layers that are hidden, fully transparent or unattached mark nothing.
    if (!shown || alpha <= 0 || !viewport) {
        return;
    }
    FCRect area = destRect;
    // rect is moved from surface coordinates to the screen by surfaceRect's corner plus the screen
    // offset, then clipped to destRect. For example, with surfaceRect at (0,0), srcRect at (0,0)
    // and destRect at (100,50), rect (10,10)-(20,20) marks (110,60)-(120,70).
    if (rect) {
        area = *rect;
        area.offset(surfaceRect.left + screenOffsetX(), surfaceRect.top + screenOffsetY());
        if (!area.intersect(destRect)) {
            return;
        }
    }
    viewport->markDirty(area);
}

int FCLayerSurface::linkMessage(int code, int other) {
    switch (code) {
    case linkParent:
        parentIndex = other;
        return 0;
    case unlinkParent:
        // The parent is cleared only when it names other, so a notice from a former parent leaves
        // a newer parent in place.
        if (parentIndex == other) {
            parentIndex = -1;
        }
        return 0;
    case unlinkChild:
        children.erase(other);
        return 0;
    default:
        // Unknown codes return code - 5. This is never zero, because 5 is unlinkChild.
        return code - 5;
    }
}

void FCLayerSurface::setMask(FCVSurface* newMask) {
    // The layer owns the mask. The old one is deleted unless the same pointer is passed again, and
    // passing null just removes it.
    if (newMask != mask) {
        delete mask;
        mask = newMask;
    }
}

void FCLayerSurface::setSourceSurface(UxLayerSurface* source) {
    // Any previous source is first restored into the layer's surface and deleted; the layer then
    // owns the new one.
    restoreFromSource();
    sourceSurface = source;
}

void FCLayerSurface::linkChild(int child, unsigned bits) {
    // The link is stored even when the child's slot is not open; only an open child is told about
    // its new parent.
    children[child] = bits;
    if (FCLayerSurface* layer = sibling(child)) {
        layer->linkMessage(linkParent, index);
    }
}

void FCLayerSurface::restoreFromSource() {
    // Takes the source picture back into surface, frees it, and resizes the rectangles to it.
    // surfaceRect and destRect keep their top-left corners, and srcRect starts at 0,0. Emptying
    // the last rectangles makes the next stretch build its copy again.
    if (!sourceSurface) {
        return;
    }
    surface.assign(*sourceSurface);
    delete sourceSurface;
    sourceSurface = nullptr;
    surfaceRect.set(surfaceRect.left, surfaceRect.top, surfaceRect.left + surface.width(),
                    surfaceRect.top + surface.height());
    srcRect.set(0, 0, surfaceRect.width(), surfaceRect.height());
    destRect.set(destRect.left, destRect.top, destRect.left + surfaceRect.width(),
                 destRect.top + surfaceRect.height());
    lastSrcRect.setEmpty();
    lastDestRect.setEmpty();
}

// The layer shows sourceSurface scaled: its own surface holds the copy at
// destRect's size, made again when the rectangles change.
void FCLayerSurface::refreshStretchedCopy() {
    // Nothing needs doing while srcRect and destRect's size match the last copy. A change in
    // destRect's position alone does not matter.
    if (srcRect == lastSrcRect && destRect.width() == lastDestRect.width() &&
        destRect.height() == lastDestRect.height()) {
        return;
    }
    if (destRect.isEmpty() || srcRect.isEmpty()) {
        return;
    }
    // The copy is remade only when its size or kind changes. A failed create returns before the
    // last rectangles are recorded, so the next draw tries again.
    if (destRect.width() != lastDestRect.width() || destRect.height() != lastDestRect.height() ||
        surface.kind() != sourceSurface->kind()) {
        if (surface.create(sourceSurface->kind(), destRect.width(), destRect.height(), this) != 0) {
            return;
        }
        // When the source has an alpha plane, the new copy gets one too, made through the indexed
        // or the true-colour surface as the kind requires.
        if (sourceSurface->hasAlphaPlane()) {
            if (UxLayerVSurface8* pixels = surface.indexedSurface()) {
                pixels->createAlpha(FCVSurface::kNoKey, true, 0);
            } else {
                surface.trueColourSurface()->createAlpha(0);
            }
        }
    }
    // srcRect of the source over the whole copy (with stretchSourceRect the
    // same rectangle: srcRect always has destRect's size).
    sourceSurface->stretchTo(surface, FCRect(0, 0, destRect.width(), destRect.height()), srcRect,
                             3);
    // The rectangles are recorded only once a copy has been made.
    lastSrcRect = srcRect;
    lastDestRect = destRect;
}

bool FCLayerSurface::draw(FCVSurface24& target, const FCRect& clip, void*, unsigned drawFlags) {
    // visible is the target clipped to clip. A layer draws tiled only when tiling is on and both
    // period sizes are positive.
    FCRect visible(0, 0, target.width(), target.height());
    bool drawn = false;
    if (visible.intersect(clip) && isVisible(drawFlags)) {
        drawn = isTiled() && layerWidth > 0 && layerHeight > 0 ? drawTiled(target, visible)
                                                               : drawUntiled(target, visible);
    }
    // Bit 1 clears drawnOnRequest even when nothing was drawn.
    if (drawFlags & 2) {
        flags &= ~drawnOnRequest;
    }
    return drawn;
}

bool FCLayerSurface::drawUntiled(FCVSurface24& target, const FCRect& visible) {
    FCRect area = visible;
    // area is first cut to the layer's whole bounds, including every linked child.
    if (!area.intersect(bounds(wholeArea, 0xFFFF))) {
        return false;
    }
    int sx = 0;
    int sy = 0;
    // With a source picture, the copy is drawn from area's position inside destRect. Without one,
    // area is moved into the layer's space, cut to surfaceRect to find the surface position, and
    // moved back to the screen.
    if (sourceSurface) {
        refreshStretchedCopy();
        if (FCRect(area).intersect(destRect)) {
            sx = area.left - destRect.left;
            sy = area.top - destRect.top;
        }
    } else {
        area.offset(-screenOffsetX(), -screenOffsetY());
        if (area.intersect(surfaceRect)) {
            sx = area.left - surfaceRect.left;
            sy = area.top - surfaceRect.top;
        }
        area.offset(screenOffsetX(), screenOffsetY());
    }
    const bool drawn = !area.isEmpty() && drawPiece(target, area, sx, sy);
    // lastSrcRect and lastDestRect are updated here only for layers outside a group.
    if (group < 0) {
        lastSrcRect = srcRect;
        lastDestRect = destRect;
    }
    // Animations draw after the pixels, clipped to visible rather than to the layer's area, and
    // they draw even when the pixels drew nothing.
    for (const auto& [key, animation] : animations) {
        animation->draw(target, visible);
    }
    return drawn;
}

// The layer's space repeats with the period layerWidth x layerHeight over
// the whole area, however small the period.
bool FCLayerSurface::drawTiled(FCVSurface24& target, const FCRect& visible) {
    FCRect area = visible;
    if (!area.intersect(destRect)) {
        return false;
    }
    bool drawn = false;
    // firstX and firstY are the layer-space coordinates of area's top-left corner, taken inside
    // one period.
    const int firstX = wrap(area.left - screenOffsetX(), layerWidth);
    const int firstY = wrap(area.top - screenOffsetY(), layerHeight);
    // Each step covers the rest of the current period, so after the first partial tile every tile
    // starts at 0. For example, with layerHeight 100, firstY 70 and area rows 10..250, the strips
    // are rows 10..40 (ly 70..100), 40..140, 140..240 and 240..250.
    for (int y = area.top, ly = firstY; y < area.bottom; y += layerHeight - ly, ly = 0) {
        const int rows = std::min<int>(layerHeight - ly, area.bottom - y);
        for (int x = area.left, lx = firstX; x < area.right; x += layerWidth - lx, lx = 0) {
            const int columns = std::min<int>(layerWidth - lx, area.right - x);
            FCRect piece(lx, ly, lx + columns, ly + rows);
            // Only the part of the tile that falls on surfaceRect is drawn; tiles that miss the
            // surface are skipped.
            if (!piece.intersect(surfaceRect)) {
                continue;
            }
            // onScreen shifts the clipped piece by the same offset as its tile. The source
            // position is the piece's place inside the surface.
            const FCRect onScreen(x + piece.left - lx, y + piece.top - ly, x + piece.right - lx,
                                  y + piece.bottom - ly);
            drawn |= drawPiece(target, onScreen, piece.left - surfaceRect.left,
                               piece.top - surfaceRect.top);
        }
    }
    return drawn;
}

bool FCLayerSurface::drawPiece(FCVSurface24& target, const FCRect& area, int sx, int sy) {
    // altSurface, when present, is drawn instead of surface. The group's mask applies only to a
    // layer that is in a group of an attached viewport.
    const UxLayerSurface& pixels = altSurface ? *altSurface : surface;
    const FCVSurface* groupMask = group >= 0 && viewport ? viewport->groupMask(group) : nullptr;
    const int key = effectiveKey(false);
    const int w = area.width();
    const int h = area.height();
    // Without a mask, an alpha of 0 or less draws nothing, overlays included.
    if (!mask && alpha <= 0) {
        return false;
    }
    // Overlays are drawn in two passes, both offset by destRect's corner: the false pass before
    // the pixels and the true pass after them.
    overlays.draw(target, area, destRect.left, destRect.top, false, alpha, key);
    bool drawn;
    // A layer mask comes first and is given the group mask as well. A group mask alone uses
    // drawGroupMasked, and otherwise the draw is plain and keyed.
    if (mask) {
        drawn = pixels.drawMasked(target, *mask, groupMask, area.left, area.top, sx, sy, w, h,
                                  alpha, key);
    } else if (groupMask) {
        drawn = pixels.drawGroupMasked(target, *groupMask, area.left, area.top, sx, sy, w, h, alpha,
                                       key);
    } else {
        drawn = pixels.drawKeyed(target, area.left, area.top, sx, sy, w, h, alpha, key);
    }
    overlays.draw(target, area, destRect.left, destRect.top, true, alpha, key);
    return drawn;
}
