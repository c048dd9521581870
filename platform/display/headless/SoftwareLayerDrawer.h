// Draws a surface layer into its window's frame in software: the changed
// part of the picture is scaled with the process's SoftwareScaler into the
// part of the client area that it reaches, widened by the reach of the
// widest filter so that no seam shows.
#pragma once

#include "platform/WinTypes.h"

namespace platform {

class SurfaceLayer;

class SoftwareLayerDrawer {
public:
    static void draw(SurfaceLayer& layer);
    // The client rectangle (of a client of size client) that a change of
    // the picture rectangle changed (of a picture of size picture) reaches.
    static RECT reach(const RECT& changed, SIZE picture, SIZE client);
};

} // namespace platform
