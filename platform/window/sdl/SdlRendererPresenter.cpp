/*
 * Presents staged frames through an SDL renderer. create makes the renderer for a window, present
 * uploads only the damaged rectangles into a streaming texture sized to the frame, and refresh
 * draws that texture over the whole window and shows it. The presenter owns both the renderer and
 * the texture and destroys them.
 */
#include "platform/window/sdl/SdlRendererPresenter.h"

#include <SDL.h>

namespace platform {

std::unique_ptr<Presenter> SdlRendererPresenter::create(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        return nullptr;
    }
    return std::unique_ptr<Presenter>(new SdlRendererPresenter(renderer));
}

SdlRendererPresenter::~SdlRendererPresenter() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    SDL_DestroyRenderer(renderer_);
}

bool SdlRendererPresenter::fitTexture(int width, int height) {
    // A frame of the same size reuses the texture; after a failed creation texture_ is null, so
    // the next call tries again.
    if (texture_ && width == width_ && height == height_) {
        return true;
    }
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    width_ = width;
    height_ = height;
    return texture_ != nullptr;
}

void SdlRendererPresenter::present(const StagedFrame& staged) {
    // An empty frame, or a texture that cannot be made, leaves the window as it was.
    if (staged.width <= 0 || staged.height <= 0 || !fitTexture(staged.width, staged.height)) {
        return;
    }
    for (const RECT& r : staged.damage) {
        const SDL_Rect area{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
        // The pitch is width * 4, four bytes per pixel in each row, and the source starts at the
        // rectangle's top-left pixel.
        SDL_UpdateTexture(texture_, &area, staged.at(r.left, r.top), staged.width * 4);
    }
    refresh();
}

void SdlRendererPresenter::refresh() {
    if (!texture_) {
        return;
    }
    // The texture covers the whole window: nothing to clear.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

} // namespace platform
