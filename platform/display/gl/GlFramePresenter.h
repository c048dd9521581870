// Presents a top-level window's frame through OpenGL: the damaged
// rectangles of the frame are uploaded into a texture of the frame's size
// (the whole frame only when its size changed), the frame is drawn over the
// drawable, the surface layers of the window's children over it, and the
// drawable is shown. Main thread only, with the context current.
#pragma once

#include "platform/WinTypes.h"
#include "platform/display/SoftwareScaler.h"
#include "platform/display/gl/GlContext.h"
#include "platform/display/gl/GlLayerRenderer.h"
#include "platform/display/gl/GlScalePrograms.h"
#include "platform/display/gl/GlTexture.h"

#include <memory>
#include <span>

namespace platform {

class GlFramePresenter {
public:
    // topLevel: the window whose children's layers are drawn (none when null).
    GlFramePresenter(GlContext& context, HWND topLevel);

    // frame: the staging copy of the frame; damage: its rectangles changed
    // since the last present.
    void present(const ConstPixelSpan& frame, std::span<const RECT> damage);
    // Draws the last frame again (the desktop lost the window's pixels).
    void redraw();

private:
    void upload(const ConstPixelSpan& frame, std::span<const RECT> damage);
    void draw();
    void drawLayers(SIZE frameSize, SIZE drawable);

    GlContext& context_;
    HWND topLevel_;
    GlScalePrograms programs_;
    std::unique_ptr<GlTexture> texture_;
    GlLayerRenderer layers_;
};

} // namespace platform
