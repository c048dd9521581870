/*
 * Keeps one texture per surface layer, marks each layer drawn by the GPU, uploads only its changed
 * rectangle, and draws it with the layer's filter. dropUndrawn releases textures of layers missed
 * since the last call.
 */
#include "platform/display/gl/GlLayerRenderer.h"

#include "platform/display/SurfaceLayer.h"

namespace platform {

void GlLayerRenderer::draw(SurfaceLayer& layer, const RECT& target, SIZE drawable,
                           GlScalePrograms& programs) {
    Entry& entry = textures_[&layer];
    entry.drawn = true;
    if (!entry.texture || entry.texture->width() != layer.width() ||
        entry.texture->height() != layer.height()) {
        entry.texture = std::make_unique<GlTexture>(layer.width(), layer.height());
        // A new texture starts empty, so the whole picture must be uploaded into it.
        layer.invalidate();
    }
    // From now on the layer's show repaints the frame instead of scaling in software.
    layer.setDrawnByGpu(true);
    ScaleFilter filter = ScaleFilter::nearest;
    const SIZE size{target.right - target.left, target.bottom - target.top};
    layer.takeChanges(size,
                      [&](const ConstPixelSpan& picture, const RECT& changed, ScaleFilter chosen) {
                          if (changed.left < changed.right && changed.top < changed.bottom) {
                              entry.texture->upload(picture, changed);
                          }
                          filter = chosen;
                      });
    programs[filter].draw(*entry.texture, target, drawable);
}

void GlLayerRenderer::dropUndrawn() {
    // Removes the layers not drawn since the last call, then clears the flags for the next pass.
    std::erase_if(textures_, [](const auto& entry) { return !entry.second.drawn; });
    for (auto& [layer, entry] : textures_) {
        entry.drawn = false;
    }
}

} // namespace platform
