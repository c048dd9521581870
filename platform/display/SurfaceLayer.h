// A picture shown over the whole client area of a child window, scaled to
// its size: the scaled presentation of a viewport and the pictures of
// movies. Any thread may upload rectangles of the picture; they wait in
// the layer's staging copy, under the layer's own lock, until the window
// shows them. When the top-level window is presented through OpenGL the
// layer is drawn as a texture of the picture's size over the frame;
// otherwise (headless, or no context) it is scaled in software into the
// frame with the process's SoftwareScaler.
#pragma once

#include "platform/WinTypes.h"
#include "platform/display/ScaleFilter.h"
#include "platform/display/SoftwareScaler.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class SurfaceLayer {
public:
    // The layer of child, with a black picture of width x height; a child
    // has at most one layer, so binding again replaces the old one.
    static std::shared_ptr<SurfaceLayer> bind(HWND child, int width, int height,
                                              ScaleFilter filter);
    // The layers bound to the windows of the tree of topLevel.
    static std::vector<std::shared_ptr<SurfaceLayer>> layersIn(HWND topLevel);
    // Unbinds the layer from its window; the window shows no more of it.
    void unbind();

    SurfaceLayer(HWND child, int width, int height, ScaleFilter filter);

    HWND window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    ScaleFilter filter() const;
    // The whole picture is drawn again with the new filter.
    void setFilter(ScaleFilter filter);
    // The whole picture is drawn again at the next show (the window was
    // uncovered or repainted).
    void invalidate();

    // Copies rect of the picture from pixels (rect's top-left pixel first,
    // pitch in pixels); the part outside the picture is ignored.
    void upload(const RECT& rect, const std::uint32_t* pixels, std::ptrdiff_t pitch);
    // Shows what was uploaded.
    void show();

    // For the drawers: runs fn with the layer locked, giving the staging
    // copy, the picture rectangle changed since the last call (empty when
    // none; the whole picture when drawnSize differs from the last call's)
    // and the filter; the change is then forgotten.
    using ChangeReader =
        std::function<void(const ConstPixelSpan& picture, const RECT& changed, ScaleFilter filter)>;
    void takeChanges(SIZE drawnSize, const ChangeReader& fn);
    // Set by the presenter of the top-level window that draws the layer on
    // the graphics card; the layer is then no longer scaled in software.
    void setDrawnByGpu(bool drawn) { drawnByGpu_ = drawn; }
    bool drawnByGpu() const { return drawnByGpu_; }

private:
    void markChanged(const RECT& rect);

    const HWND window_;
    const int width_;
    const int height_;
    mutable std::mutex lock_;
    std::vector<std::uint32_t> staging_;
    RECT changed_{};
    ScaleFilter filter_;
    std::atomic<bool> drawnByGpu_{false};
    SIZE drawnSize_{};
};

} // namespace platform
