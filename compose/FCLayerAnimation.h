// Something drawn after a layer's own pixels and moving with it (the
// sprites and animation strings of the sprite code): it draws itself into
// the composition surface and tells the screen area it covers.
#pragma once

#include "foundation/FCRect.h"

class FCVSurface24;

class FCLayerAnimation {
public:
    virtual ~FCLayerAnimation() = default;
    virtual void draw(FCVSurface24& target, const FCRect& clip) = 0;
    virtual FCRect extent() const = 0;
};
