// The game's main picture: a 32-bit viewport whose picture (the composition
// surface) is composed from up to 224 layers over an optional background.
// Changed screen rectangles collect in a dirty set; a composition pass runs
// on the thread that asks for it, under the layer lock, redraws only those
// rectangles, and then, with the lock released, has the window repaint
// them. The window's paint handler never takes the layer lock: it reads
// only the composition surface, through the presenter, under the picture
// lock that the pass holds while it draws (so no frame is torn).
#pragma once

#include "compose/FCLayerGroup.h"
#include "compose/FCLayerSurface.h"
#include "compose/FCPresenter.h"
#include "compose/FCRectSet.h"
#include "compose/FCViewport24.h"
#include "foundation/FCBit.h"
#include "foundation/FCXSortableList.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class FCLayerViewport : public FCViewport24 {
public:
    static constexpr int slotCount = FCLayerSurface::slotCount;
    static constexpr int groupCount = 8;
    // openLayer flags
    static constexpr int drawnOnRequestFlag = 0x01;
    static constexpr int noGroupFlag = 0x02;
    static constexpr int centreXFlag = 0x20;
    static constexpr int centreYFlag = 0x40;
    static constexpr int trueColourFlag = 0x80;
    // showLayer effects: at once; composed without repainting.
    static constexpr int effectAtOnce = 1;
    static constexpr int effectComposeOnly = 255;
    // displayFlags: the proxy window is smaller than the picture.
    static constexpr unsigned proxySmaller = 0x1000000;

    FCLayerViewport(HWND parent, int x, int y, int width, int height);
    ~FCLayerViewport() override;
    int kind() const override;
    const char* className() override;
    const char* title() override;
    void onPaint(PAINTSTRUCT& paint) override;
    // Layer 0 at the full size, 8-bit, unkeyed, opaque, showing the file's
    // picture or filled with the colour index, shown at once.
    void setPicture(const char* file, int colour) override;

    // The layers. Every operation takes the layer lock for its duration.
    bool openLayer(int index, int layerWidth, int layerHeight, int surfX, int surfY, int surfW,
                   int surfH, int x, int y, int w, int h, int srcX, int srcY, int colorKey,
                   int alpha, int priority, int openFlags);
    void closeLayer(int index, bool present);
    void showLayer(int index, int effect, int alpha);
    void hideLayer(int index, bool present);
    // Moves the layer (place() of the layer) and recomposes both areas.
    void placeLayer(int index, int x, int y, int w, int h, int srcX, int srcY, bool present);
    void setLayerAlpha(int index, int alpha, bool present);
    void setPriority(int index, int priority, bool present);
    void markDirty(const FCRect& rect);
    void markLayerDirty(int index, unsigned linkMask);
    void invalidate(const FCRect& rect, bool present);
    void invalidateLayer(int index, bool present);
    void compose(bool present);
    int findOccluder();
    void assignGroup(int index);
    void leaveGroup(int g);
    void deleteGroup(int g, bool detach);
    // Group g (0-7) for slots first..last, drawn through mask (taken; null:
    // none); open layers of the range without a group join it.
    void setGroup(int g, int first, int last, FCVSurface* mask);
    void dropBackground();
    int layerNotify(int index, int code, int other);

    // The background (taken; null: none), read at the composition position
    // moved by the offset.
    void setBackground(FCVSurface24* picture);
    void setBackgroundOffset(int x, int y);
    void setBackgroundShown(bool shown);
    // Below zero, composition waits (the dirty set is kept).
    void setFreeze(int value);
    // Composes the layers below split in world coordinates and shows the
    // rect of that world scaled over the whole picture; an empty rect ends
    // the zoom.
    void setZoom(const FCRect& rect, int split, int mode);

    FCLayerSurface* layerAt(int index);
    // The slot's layer when it is open, else null.
    FCLayerSurface* openLayerAt(int index);
    void changeLayer(int index, bool present, const std::function<void(FCLayerSurface&)>& change);
    const FCVSurface* groupMask(int g) const;
    FCCriticalSection& layerLock() { return m_layerLock; }
    FCVSurface24& compositionSurface() { return surface24(); }
    FCRectSet& dirtySet() { return m_dirty; }
    int occluder() const { return m_occluder; }
    unsigned presentMode() const { return m_presenter->mode(); }

private:
    FCRect clientArea();
    // Draws the background and the layers occluder <= index < below into
    // rect of target.
    void composeRect(FCVSurface24& target, const FCRect& rect, int below);
    void composeZoomed();
    void scaleWorld();
    void mapZoomedDirt();
    bool isOccluder(FCLayerSurface& layer);
    void repaint(const std::vector<FCRect>& rects);

    FCLayerSurface m_layers[slotCount];
    FCXSortableList<FCLayerSurface> m_sortedLayers;
    FCBit m_openLayers{slotCount};
    std::unique_ptr<FCVSurface24> m_background;
    FCRect m_backgroundOffset;
    BYTE m_backgroundShown = 1;
    FCCriticalSection m_layerLock;
    int m_freeze = 0;
    FCRectSet m_dirty;
    FCRect m_zoomRect;
    std::unique_ptr<FCVSurface24> m_zoomView;
    std::unique_ptr<FCVSurface24> m_zoomWorld;
    int m_zoomSplit = slotCount;
    int m_zoomMode = 1;
    std::unique_ptr<FCLayerGroup> m_groups[groupCount];
    int m_occluder = -1;
    std::unique_ptr<FCPresenter> m_presenter;
    FCCriticalSection m_pictureLock;
    std::atomic<BYTE> m_paintDisabled{0};
    std::atomic<BYTE> m_inPaint{0};
    unsigned m_displayFlags = 0;
};
