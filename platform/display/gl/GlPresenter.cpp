/*
 * Ties a window's OpenGL context to the frame presenter that draws into it; the context is created
 * first because the frame presenter is built on it.
 */
#include "platform/display/gl/GlPresenter.h"

namespace platform {

std::unique_ptr<Presenter> GlPresenter::create(SDL_Window* sdlWindow, HWND window) {
    auto context = GlWindowContext::create(sdlWindow);
    if (!context) {
        return nullptr;
    }
    return std::unique_ptr<Presenter>(new GlPresenter(std::move(context), window));
}

GlPresenter::GlPresenter(std::unique_ptr<GlWindowContext> context, HWND window)
    : context_(std::move(context)), frame_(std::make_unique<GlFramePresenter>(*context_, window)) {}

// The frame presenter's textures go with the context, so it must be current.
GlPresenter::~GlPresenter() {
    context_->makeCurrent();
    frame_.reset();
}

void GlPresenter::present(const StagedFrame& staged) {
    // Staged pixels lie in rows exactly the frame's width, so the width also serves as the span's
    // pitch.
    frame_->present(ConstPixelSpan{staged.pixels.data(), staged.width, staged.width, staged.height},
                    staged.damage);
}

void GlPresenter::refresh() {
    frame_->redraw();
}

} // namespace platform
