// The presenter of a top-level SDL window made with SDL_WINDOW_OPENGL: its
// own OpenGL context and a frame presenter drawing into it, so the window's
// damaged rectangles are uploaded into a texture and the surface layers of
// its children are drawn over the frame at drawable size.
#pragma once

#include "platform/display/gl/GlFramePresenter.h"
#include "platform/display/gl/GlWindowContext.h"
#include "platform/window/Presenter.h"

#include <memory>

namespace platform {

class GlPresenter : public Presenter {
public:
    // Null when the window has no OpenGL context to give.
    static std::unique_ptr<Presenter> create(SDL_Window* sdlWindow, HWND window);
    ~GlPresenter() override;

    void present(const StagedFrame& staged) override;
    void refresh() override;

private:
    GlPresenter(std::unique_ptr<GlWindowContext> context, HWND window);

    std::unique_ptr<GlWindowContext> context_;
    std::unique_ptr<GlFramePresenter> frame_;
};

} // namespace platform
