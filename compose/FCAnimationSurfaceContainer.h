// A layer picture with a state word, kept in files by the animation areas
// of the text code: the signature "FCAnimationSurfaceContainer", the state
// (4 bytes), then the picture's surface record.
#pragma once

#include "compose/UxLayerSurface.h"

class FCFile;

class FCAnimationSurfaceContainer {
public:
    FCAnimationSurfaceContainer() = default;
    FCAnimationSurfaceContainer(const FCAnimationSurfaceContainer&) = delete;
    FCAnimationSurfaceContainer& operator=(const FCAnimationSurfaceContainer&) = delete;
    virtual ~FCAnimationSurfaceContainer();

    void write(FCFile& file) const;
    // Reads nothing unless the next record has the signature; the picture
    // is read into a surface of the held kind.
    bool read(FCFile& file);

    UxLayerSurface surface;
    int state = -3;
};
