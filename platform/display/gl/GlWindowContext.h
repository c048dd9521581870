// The OpenGL context of a top-level SDL window (made with SDL_WINDOW_OPENGL):
// OpenGL 3.3 core, else OpenGL ES 3.0; swap interval 0, so presenting never
// waits for the vertical blank.
#pragma once

#include "platform/display/gl/GlContext.h"

#include <memory>

struct SDL_Window;

namespace platform {

class GlWindowContext : public GlContext {
public:
    // Null when neither kind of context can be made; the caller then draws
    // with the SDL renderer.
    static std::unique_ptr<GlWindowContext> create(SDL_Window* window);
    ~GlWindowContext() override;

    void makeCurrent() override;
    void swapBuffers() override;
    SIZE drawableSize() override;
    bool isEs() const override { return es_; }

private:
    GlWindowContext(SDL_Window* window, void* context, bool es);

    SDL_Window* window_;
    void* context_;
    bool es_;
};

} // namespace platform
