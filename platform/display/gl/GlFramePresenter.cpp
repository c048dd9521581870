/*
 * Keeps a texture of the top-level window's frame and draws it over the context's drawable, then
 * draws the child surface layers and swaps. present makes the context current, uploads only
 * damaged rectangles unless the frame size changed, and draws. redraw repeats the draw from the
 * kept texture. Layer rectangles go from frame points to drawable pixels by the ratio of the two
 * sizes.
 */
#include "platform/display/gl/GlFramePresenter.h"

#include "platform/display/SurfaceLayer.h"
#include "platform/window/Window.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace platform {

namespace {

// A rectangle in frame pixels as drawable pixels.
RECT toDrawable(const RECT& r, SIZE frame, SIZE drawable) {
    // 64-bit scaling, truncated: with a frame 800 wide and a drawable 1600 wide, 100 becomes 200.
    auto x = [&](LONG v) { return LONG(std::int64_t(v) * drawable.cx / frame.cx); };
    auto y = [&](LONG v) { return LONG(std::int64_t(v) * drawable.cy / frame.cy); };
    return RECT{x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

RECT clipped(const RECT& r, int width, int height) {
    return RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
                std::min<LONG>(r.bottom, height)};
}

} // namespace

GlFramePresenter::GlFramePresenter(GlContext& context, HWND topLevel)
    : context_(context), topLevel_(topLevel), programs_(context.isEs()) {}

void GlFramePresenter::present(const ConstPixelSpan& frame, std::span<const RECT> damage) {
    // An empty frame is skipped, so no texture is made from it.
    if (frame.width <= 0 || frame.height <= 0) {
        return;
    }
    context_.makeCurrent();
    upload(frame, damage);
    draw();
}

void GlFramePresenter::redraw() {
    // Nothing to draw before the first present has made a texture.
    if (texture_) {
        context_.makeCurrent();
        draw();
    }
}

void GlFramePresenter::draw() {
    const SIZE size{texture_->width(), texture_->height()};
    const SIZE drawable = context_.drawableSize();
    const bool exact = drawable.cx == size.cx && drawable.cy == size.cy;
    // Nearest sampling when frame and drawable pixels match one to one, linear when scaling (as on
    // HiDPI).
    programs_[exact ? ScaleFilter::nearest : ScaleFilter::linear].draw(
        *texture_, RECT{0, 0, drawable.cx, drawable.cy}, drawable);
    drawLayers(size, drawable);
    context_.swapBuffers();
}

void GlFramePresenter::upload(const ConstPixelSpan& frame, std::span<const RECT> damage) {
    if (!texture_ || texture_->width() != frame.width || texture_->height() != frame.height) {
        texture_ = std::make_unique<GlTexture>(frame.width, frame.height);
        // A new texture has no content, so the whole frame is uploaded and the damage list is
        // ignored.
        texture_->upload(frame, RECT{0, 0, frame.width, frame.height});
        return;
    }
    for (const RECT& rect : damage) {
        // Damage is clipped to the frame; rectangles wholly outside are skipped.
        const RECT inside = clipped(rect, frame.width, frame.height);
        if (inside.left < inside.right && inside.top < inside.bottom) {
            texture_->upload(frame, inside);
        }
    }
}

void GlFramePresenter::drawLayers(SIZE frameSize, SIZE drawable) {
    if (!topLevel_) {
        return;
    }
    POINT top{0, 0};
    // The top-level client origin in screen points; subtracting it places each layer in frame
    // coordinates.
    clientToScreen(topLevel_, &top);
    for (const auto& layer : SurfaceLayer::layersIn(topLevel_)) {
        RECT client{};
        POINT origin{0, 0};
        if (!isWindowVisible(layer->window()) || !getClientRect(layer->window(), &client) ||
            !clientToScreen(layer->window(), &origin)) {
            continue;
        }
        // The layer's client area in frame points, its right and bottom taken from the client
        // size.
        const RECT inFrame{origin.x - top.x, origin.y - top.y, origin.x - top.x + client.right,
                           origin.y - top.y + client.bottom};
        const RECT target = toDrawable(inFrame, frameSize, drawable);
        if (target.left < target.right && target.top < target.bottom) {
            layers_.draw(*layer, target, drawable, programs_);
        }
    }
    // Textures of layers not drawn in this pass are released.
    layers_.dropUndrawn();
}

} // namespace platform
