/*
 * Creates a window's OpenGL context, trying 3.3 core first and OpenGL ES 3.0 only when that fails.
 * It records which kind was made so the shaders can choose their prelude.
 */
#include "platform/display/gl/GlWindowContext.h"

#include <SDL.h>

namespace platform {

namespace {

SDL_GLContext tryContext(SDL_Window* window, int profile, int major, int minor) {
    // SDL reads these attributes when it creates the context, so they must be set before each
    // attempt.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    return SDL_GL_CreateContext(window);
}

} // namespace

std::unique_ptr<GlWindowContext> GlWindowContext::create(SDL_Window* window) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    bool es = false;
    SDL_GLContext context = tryContext(window, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    if (!context) {
        es = true;
        context = tryContext(window, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
    }
    if (!context) {
        return nullptr;
    }
    // This applies to the context that SDL_GL_CreateContext has just made current.
    SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<GlWindowContext>(new GlWindowContext(window, context, es));
}

GlWindowContext::GlWindowContext(SDL_Window* window, void* context, bool es)
    : window_(window), context_(context), es_(es) {}

GlWindowContext::~GlWindowContext() {
    SDL_GL_DeleteContext(context_);
}

void GlWindowContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void GlWindowContext::swapBuffers() {
    SDL_GL_SwapWindow(window_);
}

SIZE GlWindowContext::drawableSize() {
    int width = 0, height = 0;
    // On high-density displays the drawable can be larger than the window's size in points, so
    // drawing uses this size.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return SIZE{width, height};
}

} // namespace platform
