// Draws the surface layers of a top-level window's children over its frame:
// each layer has a texture of its picture's size, into which only the
// rectangles changed since the last draw are uploaded, and is drawn with its
// filter over its window's client area in drawable pixels. Main thread only.
#pragma once

#include "platform/WinTypes.h"
#include "platform/display/gl/GlScalePrograms.h"
#include "platform/display/gl/GlTexture.h"

#include <map>
#include <memory>

namespace platform {

class SurfaceLayer;

class GlLayerRenderer {
public:
    // Draws layer over target (drawable pixels, rows from the top).
    void draw(SurfaceLayer& layer, const RECT& target, SIZE drawable, GlScalePrograms& programs);
    // Forgets the textures of the layers not drawn since the last call.
    void dropUndrawn();

private:
    // A layer at the address of a gone one uploads its whole picture at its
    // first draw, so the key needs no more than the address.
    struct Entry {
        std::unique_ptr<GlTexture> texture;
        bool drawn = false;
    };
    std::map<const SurfaceLayer*, Entry> textures_;
};

} // namespace platform
