// Presents a top-level window through SDL's renderer: a streaming texture of
// the frame's size receives only the damaged rectangles, then the texture is
// drawn to the window. The renderer does not wait for the vertical blank:
// the present scheduler paces presents to the display's refresh itself.
#pragma once

#include "platform/window/Presenter.h"

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlRendererPresenter : public Presenter {
public:
    // Null when SDL cannot make a renderer for the window.
    static std::unique_ptr<Presenter> create(SDL_Window* window);
    ~SdlRendererPresenter() override;

    void present(const StagedFrame& staged) override;
    void refresh() override;

private:
    explicit SdlRendererPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
    bool fitTexture(int width, int height);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace platform
