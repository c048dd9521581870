// The 8-bit picture of a layer: an FCVSurface that tells its layer when its
// pixels change, so that the layer can mark the screen area dirty.
#pragma once

#include "surface/FCVSurface.h"

class FCLayerSurface;

class UxLayerVSurface8 : public FCVSurface {
public:
    UxLayerVSurface8(int width, int height);
    // Copies the pixels, the colour table, the alpha plane and the owner.
    UxLayerVSurface8& operator=(const UxLayerVSurface8& other);
    // The pixels of rect (surface coordinates; null: all) have changed.
    virtual void changed(const FCRect* rect);

    FCLayerSurface* owner = nullptr;
};
