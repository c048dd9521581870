// A group of a layer viewport: the layers of slots first..last drawn
// through one mask in composition coordinates (bytes; 0 leaves the picture
// below, 255 draws the layer as it is).
#pragma once

#include "surface/FCVSurface.h"

#include <memory>

struct FCLayerGroup {
    std::unique_ptr<FCVSurface> mask;
    int first = 0;
    int last = -1;

    bool contains(int index) const { return index >= first && index <= last; }
};
