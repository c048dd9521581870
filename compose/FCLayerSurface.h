// One layer of a layer viewport: its pixels, where it stands on the screen,
// which part of its coordinate space it shows, its blend level, colour key,
// stacking priority and attachments (linked layers, a mask, a group,
// overlays and animations). The viewport's compositor reads the members
// under the viewport's layer lock, and everything that changes them holds
// that lock too.
#pragma once

#include "compose/FCOverlayLayers.h"
#include "compose/UxLayerSurface.h"
#include "foundation/FCCriticalSection.h"
#include "foundation/FCRect.h"
#include "foundation/FCSignature.h"
#include "foundation/FCString.h"

#include <bitset>
#include <map>
#include <memory>
#include <vector>

class FCAnimationArea;
class FCLayerAnimation;
class FCLayerViewport;
class FCSpriteItem;

// A copy of a colour table: the number of entries and the entries.
struct scobjPalette {
    int count = 0;
    RGBQUAD entries[256] = {};
};

class FCLayerSurface {
public:
    static constexpr int slotCount = 224;
    // flags
    static constexpr unsigned drawnOnRequest = 0x40000;
    static constexpr unsigned alphaLockedToZero = 0x400000;
    static constexpr unsigned stretchSourceRect = 0x800000;
    // bounds flags
    static constexpr unsigned sourceOnly = 0x2;
    static constexpr unsigned wholeArea = 0x301;
    // Link bit of a child that follows this layer's alpha.
    static constexpr unsigned followsAlpha = 0x2;
    // linkMessage codes
    static constexpr int linkParent = 2;
    static constexpr int unlinkParent = 4;
    static constexpr int unlinkChild = 5;

    FCLayerSurface();
    FCLayerSurface(const FCLayerSurface&) = delete;
    FCLayerSurface& operator=(const FCLayerSurface&) = delete;
    virtual ~FCLayerSurface();

    void reset();
    void release();
    // False, and the layer left closed, when its surface cannot be made.
    bool open(int kind, int layerWidth, int layerHeight, int surfX, int surfY, int surfW, int surfH,
              int colorKey, int alpha, int flag);
    int attach(FCLayerViewport* viewport, int index, int priority, int x, int y, int w, int h,
               int srcX, int srcY);
    void place(int x, int y, int w, int h, int srcX, int srcY);
    void close();
    // flags: 1 destRect, 2 srcRect alone, 0x100 overlays, 0x200 animations;
    // linked children whose link bits meet linkMask add their own.
    FCRect bounds(unsigned flags, unsigned linkMask);
    // Also on the children that follow this layer's alpha.
    void setAlpha(int a);
    bool isVisible(unsigned drawFlags) const;
    int effectiveKey(bool resolve) const;
    // The pixels of rect (surface coordinates; null: all) have changed.
    void surfaceChanged(const FCRect* rect);
    // Draws the layer's part of clip into target; whether anything was
    // drawn. drawFlags bit 0 draws layers marked drawnOnRequest, bit 1
    // clears that mark.
    bool draw(FCVSurface24& target, const FCRect& clip, void* extra, unsigned drawFlags);
    int linkMessage(int code, int other);

    // The setters the compositor leaves to us.
    void setTiled(bool on) { tiled = on ? 1 : 0; }
    void setTileMode(unsigned mode) { tileMode = mode; }
    // Takes the mask (an 8-bit surface of bytes over the layer's surface).
    void setMask(FCVSurface* newMask);
    // Takes the source picture; the layer then shows it scaled to destRect.
    void setSourceSurface(UxLayerSurface* source);
    void linkChild(int child, unsigned bits);
    bool isTiled() const { return tiled && (tileMode & 3); }
    int sortKey() const { return priority; }

    FCLayerViewport* viewport = nullptr;
    int index = -1;
    FCRect destRect;
    int alpha = 16;
    FCRect srcRect;
    int layerWidth = 0;
    int layerHeight = 0;
    scobjPalette palette;
    int percent = 100;
    UxLayerSurface surface;
    FCRect surfaceRect;
    int colorKey = -2;
    int shown = 0;
    int priority = 0;
    int tiled = 0;
    int scrollState[7] = {};
    unsigned tileMode = 0;
    std::vector<FCAnimationArea*> animationAreas;
    FCCriticalSection lock;
    std::unique_ptr<FCVSurface> itemMap;
    FCSpriteItem* spriteTable[256] = {};
    unsigned flags = 0;
    FCString names[2];
    std::map<int, unsigned> children;
    int parentIndex = -1;
    UxLayerSurface* altSurface = nullptr;
    int altState[2] = {-1, 0};
    UxLayerSurface* sourceSurface = nullptr;
    FCRect lastSrcRect;
    FCRect lastDestRect;
    FCVSurface* mask = nullptr;
    int group = -1;
    FCOverlayLayers overlays;
    std::map<int, FCLayerAnimation*> animations;
    std::unique_ptr<FCSignature> extra;

private:
    using Visited = std::bitset<slotCount>;
    FCRect boundsOnce(unsigned flags, unsigned linkMask, Visited& visited);
    void setAlphaOnce(int a, Visited& visited);
    // The open layer of the same viewport in slot index, or null.
    FCLayerSurface* sibling(int index) const;
    void deleteAnimations();
    void restoreFromSource();
    void refreshStretchedCopy();
    bool drawUntiled(FCVSurface24& target, const FCRect& visible);
    bool drawTiled(FCVSurface24& target, const FCRect& visible);
    // One piece: screen area, the source position, the layer's level and key.
    bool drawPiece(FCVSurface24& target, const FCRect& area, int sx, int sy);
    int screenOffsetX() const { return destRect.left - srcRect.left; }
    int screenOffsetY() const { return destRect.top - srcRect.top; }
};
