// The pixels of a layer: no surface, an 8-bit UxLayerVSurface8 (kind 1) or a
// 32-bit UxLayerVSurface24 (kind 2). Every operation dispatches on the kind;
// operations with a status answer 0 on success and kind - 2 for a kind
// other than 1 and 2, which they leave alone.
#pragma once

#include "compose/UxLayerVSurface24.h"
#include "compose/UxLayerVSurface8.h"
#include "foundation/FCRect.h"

class FCFile;

class UxLayerSurface {
public:
    static constexpr int none = 0;
    static constexpr int indexed = 1;
    static constexpr int trueColour = 2;
    // Status of an allocation that failed: the holder stays as it was.
    static constexpr int noMemory = -3;

    UxLayerSurface() = default;
    UxLayerSurface(const UxLayerSurface&) = delete;
    UxLayerSurface& operator=(const UxLayerSurface&) = delete;
    virtual ~UxLayerSurface();

    // A surface of kind and w x h: the one held is resized when it is of
    // that kind (an 8-bit one keeps its colour table).
    int create(int kind, int w, int h, FCLayerSurface* owner);
    // Loads an image file; kindHint 0 takes 8 bits for pictures of 8 bits
    // or fewer. loadFlags: 1 upside down, 2 mirrored, 4 grey.
    int load(int kindHint, const char* file, int loadFlags, FCLayerSurface* owner);
    void release();
    // A copy of other's picture; the owner stays.
    int assign(const UxLayerSurface& other);

    int kind() const { return m_kind; }
    UxLayerVSurface8* indexedSurface() const {
        return m_kind == indexed ? static_cast<UxLayerVSurface8*>(m_surface) : nullptr;
    }
    UxLayerVSurface24* trueColourSurface() const {
        return m_kind == trueColour ? static_cast<UxLayerVSurface24*>(m_surface) : nullptr;
    }
    int width() const;
    int height() const;
    // The index (kind 1) or colour value (kind 2) at (x, y) from the top.
    int pixel(int x, int y) const;
    // An index or colour value over rect (null: all); with an 8-bit mask at
    // rect's origin, only where the mask is not 0.
    int fill(int colour, const FCRect* rect, const FCVSurface* maskSurface);
    bool hasAlphaPlane() const;
    // Without alpha plane: nothing of it lets the target show through.
    bool isPlain() const;
    void setOwner(FCLayerSurface* owner);

    // Blits a w x h block from (sx, sy) to (dx, dy) of target with blend
    // level alpha (0-16) and colour key (-2 none, -1 the top-left pixel).
    bool drawKeyed(FCVSurface24& target, int dx, int dy, int sx, int sy, int w, int h, int alpha,
                   int key) const;
    // The same, then mixed with the target by a mask of bytes laid over the
    // target (a group's mask): 0 keeps the target, 255 takes the drawing,
    // m between mixes them as an alpha byte m.
    bool drawGroupMasked(FCVSurface24& target, const FCVSurface& groupMask, int dx, int dy, int sx,
                         int sy, int w, int h, int alpha, int key) const;
    // The same through the layer's own mask, laid over this surface, and
    // then the group's mask when there is one.
    bool drawMasked(FCVSurface24& target, const FCVSurface& mask, const FCVSurface* groupMask,
                    int dx, int dy, int sx, int sy, int w, int h, int alpha, int key) const;
    // Scales srcRect of this picture onto dstRect of target (another layer
    // surface of any kind): 24-bit sources stretch nearest-neighbour with
    // their alpha plane when mode has bit 0 or 1; 8-bit ones stretch
    // rectangle to rectangle. Empty rectangles draw nothing.
    bool stretchTo(UxLayerSurface& target, const FCRect& dstRect, const FCRect& srcRect,
                   int mode) const;

    int save(FCFile& file) const;
    int read(FCFile& file, FCLayerSurface* owner);

private:
    int replace(int kind, int w, int h);
    int unknownKind() const { return m_kind - 2; }

    void* m_surface = nullptr;
    int m_kind = none;
};
