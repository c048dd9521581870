/*
 * Holds one layer picture behind an untyped pointer whose real type follows m_kind, so every
 * access goes through indexedSurface or trueColourSurface, which answer null for the other kind
 * and for none. create resizes in place while the kind stays and otherwise lets replace build the
 * new surface before the old one goes. load and assign both pass through create before filling the
 * surface, and setOwner is applied last so that the surface reports changes to the right layer.
 * The masked draws hand drawKeyed to UxMaskBlend as their drawing step.
 */
#include "compose/UxLayerSurface.h"

#include "surface/UxMaskBlend.h"
#include "foundation/Diagnostic.h"
#include "surface/image/UxImageFile.h"

#include <algorithm>
#include <new>

namespace {

constexpr int upsideDown = 1;
constexpr int mirrored = 2;
constexpr int grey = 4;

// The whole picture is copied to a scratch surface first and mirrored from that copy back onto the
// original, so the mirrored copy never reads pixels it has already overwritten.
void turn(FCVSurface& surface, int flags) {
    FCVSurface copy(surface.width(), surface.height());
    surface.copyTo(copy, 0, 0, 0, 0, surface.width(), surface.height());
    copy.copyMirrored(flags, surface, 0, 0, 0, 0, surface.width(), surface.height());
}

// Each colour-table entry becomes its grey luminance.
void makeGrey(FCVSurface& surface) {
    RGBQUAD table[256];
    std::copy_n(surface.colors(), 256, table);
    for (RGBQUAD& entry : table) {
        // Weights of 30, 59 and 11 percent sum to 100, so the result stays within 0 to 255;
        // example: pure red 255 gives 30 * 255 / 100 = 76. Only the table changes, the pixel
        // indices stay.
        const BYTE l = BYTE((59 * entry.rgbGreen + 30 * entry.rgbRed + 11 * entry.rgbBlue) / 100);
        entry.rgbRed = entry.rgbGreen = entry.rgbBlue = l;
    }
    surface.setColors(table, 0, 256);
}

void applyLoadFlags(FCVSurface& surface, int flags) {
    if (flags & (upsideDown | mirrored)) {
        turn(surface, flags & (upsideDown | mirrored));
    }
    if (flags & grey) {
        makeGrey(surface);
    }
}

// The 32-bit picture flips itself, and grey goes through tint with 255 for each channel instead of
// through a colour table.
void applyLoadFlags(FCVSurface24& surface, int flags) {
    if (flags & (upsideDown | mirrored)) {
        surface.flip(flags & (upsideDown | mirrored));
    }
    if (flags & grey) {
        surface.tint(255, 255, 255);
    }
}

// The colour key of a 32-bit picture: -1 stands for its top-left pixel.
COLORREF keyColour(const FCVSurface24& surface, int key) {
    return key == FCVSurface::kTopLeftKey ? surface.pixel(0, 0) : COLORREF(key);
}

} // namespace

UxLayerSurface::~UxLayerSurface() {
    release();
}

int UxLayerSurface::create(int kind, int w, int h, FCLayerSurface* owner) {
    // Unknown kinds change nothing and answer kind - 2: kind 0 gives -2, kind 3 gives 1.
    if (kind != indexed && kind != trueColour) {
        return kind - 2;
    }
    try {
        if (m_kind == indexed && kind == indexed) {
            // Resizing an 8-bit surface in place saves its 256-entry colour table first and writes
            // it back afterwards, so that the resized surface keeps it.
            RGBQUAD table[256];
            std::copy_n(indexedSurface()->colors(), 256, table);
            indexedSurface()->create(w, h);
            indexedSurface()->setColors(table, 0, 256);
        } else if (m_kind == trueColour && kind == trueColour) {
            trueColourSurface()->create(w, h);
        } else if (int status = replace(kind, w, h)) {
            return status;
        }
    } catch (const NotEnoughMemoryException&) {
        // A NotEnoughMemoryException from resizing in place releases the surface, leaving kind
        // none, before noMemory is answered.
        release();
        return noMemory;
    }
    setOwner(owner);
    return 0;
}

// A new surface of another kind; on failure the holder is left as it was.
int UxLayerSurface::replace(int kind, int w, int h) {
    // The new surface is made before the old one is released, so an allocation failure leaves the
    // holder as it was; both kinds of allocation failure answer noMemory.
    void* made = nullptr;
    try {
        if (kind == indexed) {
            made = new UxLayerVSurface8(w, h);
        } else {
            made = new UxLayerVSurface24(w, h);
        }
    } catch (const std::bad_alloc&) {
        return noMemory;
    } catch (const NotEnoughMemoryException&) {
        return noMemory;
    }
    release();
    m_surface = made;
    m_kind = kind;
    return 0;
}

int UxLayerSurface::load(int kindHint, const char* file, int loadFlags, FCLayerSurface* owner) {
    int kind = kindHint;
    // Without a hint the file's header decides: a depth of 1 to 8 bits gives indexed, anything
    // else, including 0, gives trueColour; example: 24 bits gives trueColour.
    if (kind == none) {
        UxImageFile image;
        image.read(file);
        kind = image.info().bits > 0 && image.info().bits <= 8 ? indexed : trueColour;
    }
    // A 1 x 1 surface of the chosen kind, already holding the owner, is prepared, and the
    // surface's own load then reads the file into it before the load flags are applied.
    if (int status = create(kind, 1, 1, owner)) {
        return status;
    }
    if (UxLayerVSurface8* surface = indexedSurface()) {
        surface->load(FCString(file));
        applyLoadFlags(*surface, loadFlags);
    } else {
        trueColourSurface()->load(file);
        applyLoadFlags(*trueColourSurface(), loadFlags);
    }
    return 0;
}

void UxLayerSurface::release() {
    // Only the pointer that matches m_kind is non-null, so at most one delete runs, and it runs
    // through the right type.
    delete indexedSurface();
    delete trueColourSurface();
    m_surface = nullptr;
    m_kind = none;
}

int UxLayerSurface::assign(const UxLayerSurface& other) {
    if (&other == this) {
        return 0;
    }
    if (other.m_kind == none) {
        release();
        return 0;
    }
    if (other.m_kind != indexed && other.m_kind != trueColour) {
        return other.m_kind - 2;
    }
    // The current owner is read before create, because replace may delete the surface that holds
    // it.
    FCLayerSurface* owner = nullptr;
    if (m_kind == indexed) {
        owner = indexedSurface()->owner;
    } else if (m_kind == trueColour) {
        owner = trueColourSurface()->owner;
    }
    if (int status = create(other.m_kind, other.width(), other.height(), owner)) {
        return status;
    }
    if (other.m_kind == indexed) {
        *indexedSurface() = *other.indexedSurface();
    } else {
        *trueColourSurface() = *other.trueColourSurface();
    }
    // The typed copy assignment also copies other's owner, so the saved owner is put back here.
    setOwner(owner);
    return 0;
}

int UxLayerSurface::width() const {
    if (const UxLayerVSurface8* surface = indexedSurface()) {
        return surface->width();
    }
    const UxLayerVSurface24* surface = trueColourSurface();
    return surface ? surface->width() : 0;
}

int UxLayerSurface::height() const {
    if (const UxLayerVSurface8* surface = indexedSurface()) {
        return surface->height();
    }
    const UxLayerVSurface24* surface = trueColourSurface();
    return surface ? surface->height() : 0;
}

int UxLayerSurface::pixel(int x, int y) const {
    if (const UxLayerVSurface8* surface = indexedSurface()) {
        return surface->pixel(x, y);
    }
    const UxLayerVSurface24* surface = trueColourSurface();
    // The top byte of the 32-bit value is masked off, so only the 24 colour bits are answered.
    return surface ? int(surface->pixel(x, y) & 0xFFFFFF) : 0;
}

int UxLayerSurface::fill(int colour, const FCRect* rect, const FCVSurface* maskSurface) {
    if (m_kind != indexed && m_kind != trueColour) {
        return unknownKind();
    }
    if (!maskSurface) {
        if (UxLayerVSurface8* surface = indexedSurface()) {
            surface->fill(colour, rect);
        } else {
            trueColourSurface()->fill(COLORREF(colour), rect);
        }
        return 0;
    }
    // The mask's origin is rect's top-left, or 0, 0 without rect; rect's size plays no part here.
    const int ox = rect ? rect->left : 0;
    const int oy = rect ? rect->top : 0;
    // The loop bounds clip the mask to the surface on both sides; example: width 100, ox 90 and a
    // 20-wide mask give w = 10, so x runs 0 to 9 onto 90 to 99, while ox = -5 starts x at 5, onto
    // 0.
    const int w = std::min(width() - ox, maskSurface->width());
    const int h = std::min(height() - oy, maskSurface->height());
    for (int y = std::max(0, -oy); y < h; ++y) {
        for (int x = std::max(0, -ox); x < w; ++x) {
            if (maskSurface->row(y)[x] == 0) {
                continue;
            }
            if (UxLayerVSurface8* surface = indexedSurface()) {
                // The 8-bit picture takes only the low byte of colour, written straight into its
                // row.
                surface->row(oy + y)[ox + x] = BYTE(colour);
            } else {
                trueColourSurface()->setPixel(ox + x, oy + y, COLORREF(colour));
            }
        }
    }
    return 0;
}

bool UxLayerSurface::hasAlphaPlane() const {
    if (const UxLayerVSurface8* surface = indexedSurface()) {
        return surface->enabledAlpha() != nullptr;
    }
    const UxLayerVSurface24* surface = trueColourSurface();
    return surface && surface->validAlpha() != nullptr;
}

bool UxLayerSurface::isPlain() const {
    return (m_kind == indexed || m_kind == trueColour) && !hasAlphaPlane();
}

void UxLayerSurface::setOwner(FCLayerSurface* owner) {
    if (UxLayerVSurface8* surface = indexedSurface()) {
        surface->owner = owner;
    } else if (UxLayerVSurface24* surface = trueColourSurface()) {
        surface->owner = owner;
    }
}

bool UxLayerSurface::drawKeyed(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h,
                               int alpha, int key) const {
    if (UxLayerVSurface8* surface = indexedSurface()) {
        return surface->blendTo24(target, dx, dy, sx, sy, w, h, alpha, key);
    }
    UxLayerVSurface24* surface = trueColourSurface();
    if (!surface) {
        return false;
    }
    // A colour key is checked before the level and the alpha plane; -1 becomes the top-left
    // pixel's colour.
    if (key != FCVSurface::kNoKey) {
        return surface->blendKeyedTo(target, dx, dy, sx, sy, w, h, alpha, keyColour(*surface, key));
    }
    // At level 16 or more with no valid alpha plane nothing mixes, so a plain copy is used.
    if (alpha >= 16 && !surface->validAlpha()) {
        return surface->copyTo(target, dx, dy, sx, sy, w, h);
    }
    return surface->blendTo(target, dx, dy, sx, sy, w, h, alpha);
}

bool UxLayerSurface::drawGroupMasked(FCVSurface24& target, const FCVSurface& groupMask, int dx,
                                     int dy, int sx, int sy, int w, int h, int alpha,
                                     int key) const {
    // The group mask lies over the target, so its offset and the destination are both dx, dy; each
    // callback draws with the source block unchanged at the picture and point it is given.
    return UxMaskBlend::blend(target, groupMask, dx, dy, dx, dy, w, h,
                              [&](FCVSurface24& copy, int x, int y) {
                                  return drawKeyed(copy, x, y, sx, sy, w, h, alpha, key);
                              });
}

bool UxLayerSurface::drawMasked(FCVSurface24& target, const FCVSurface& mask,
                                const FCVSurface* groupMask, int dx, int dy, int sx, int sy, int w,
                                int h, int alpha, int key) const {
    // The layer mask lies over this surface, so it is placed at the source point sx, sy.
    auto throughLayerMask = [&](FCVSurface24& to, int x, int y) {
        return UxMaskBlend::blend(to, mask, sx, sy, x, y, w, h,
                                  [&](FCVSurface24& copy, int cx, int cy) {
                                      return drawKeyed(copy, cx, cy, sx, sy, w, h, alpha, key);
                                  });
    };
    if (!groupMask) {
        return throughLayerMask(target, dx, dy);
    }
    // The layer-mask step becomes the drawing step of the outer blend, so the layer mask is
    // applied first and the group mask last.
    return UxMaskBlend::blend(target, *groupMask, dx, dy, dx, dy, w, h, throughLayerMask);
}

bool UxLayerSurface::stretchTo(UxLayerSurface& target, const FCRect& dstRect, const FCRect& srcRect,
                               int mode) const {
    if (dstRect.isEmpty() || srcRect.isEmpty()) {
        return false;
    }
    // Either of mode's low two bits selects flags 3, otherwise 1; example: mode 2 gives 3, mode 4
    // gives 1.
    const int flags = (mode & 3) ? 3 : 1;
    // Generic over the source type so that both kinds share one path; a target with no surface
    // answers false.
    auto onto = [&](auto& source) {
        if (UxLayerVSurface8* to = target.indexedSurface()) {
            return source.stretchTo(*to, dstRect.left, dstRect.top, dstRect.width(),
                                    dstRect.height(), srcRect.left, srcRect.top, srcRect.width(),
                                    srcRect.height(), flags);
        }
        UxLayerVSurface24* to = target.trueColourSurface();
        return to && source.stretchTo24(*to, dstRect.left, dstRect.top, dstRect.width(),
                                        dstRect.height(), srcRect.left, srcRect.top,
                                        srcRect.width(), srcRect.height(), flags);
    };
    if (UxLayerVSurface8* source = indexedSurface()) {
        return onto(*source);
    }
    UxLayerVSurface24* source = trueColourSurface();
    return source && onto(*source);
}

int UxLayerSurface::save(FCFile& file) const {
    if (const UxLayerVSurface8* surface = indexedSurface()) {
        surface->write(file);
    } else if (const UxLayerVSurface24* surface = trueColourSurface()) {
        surface->write(file);
    } else {
        return unknownKind();
    }
    return 0;
}

int UxLayerSurface::read(FCFile& file, FCLayerSurface* owner) {
    // read needs a surface already of the right kind, for example from create; it never changes
    // the kind itself.
    if (m_kind != indexed && m_kind != trueColour) {
        return unknownKind();
    }
    if (UxLayerVSurface8* surface = indexedSurface()) {
        surface->read(file);
    } else {
        trueColourSurface()->read(file);
    }
    setOwner(owner);
    return 0;
}
