// The 32-bit picture of a layer: an FCVSurface24 that tells its layer when
// its pixels change, so that the layer can mark the screen area dirty.
#pragma once

#include "surface/FCVSurface24.h"

class FCLayerSurface;

class UxLayerVSurface24 : public FCVSurface24 {
public:
    UxLayerVSurface24(int width, int height);
    // Copies the pixels, the alpha plane and the owner.
    UxLayerVSurface24& operator=(const UxLayerVSurface24& other);
    // The pixels of rect (surface coordinates; null: all) have changed.
    virtual void changed(const FCRect* rect);

    FCLayerSurface* owner = nullptr;
};
