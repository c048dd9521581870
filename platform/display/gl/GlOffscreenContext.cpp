/*
 * Makes an OpenGL or OpenGL ES context on EGL's surfaceless platform and gives it a framebuffer of
 * a fixed size, backed by a renderbuffer, as its only drawable. create() goes through the display,
 * initialisation, API binding and context creation in turn, and the first step that fails becomes
 * a message in *why. The context is made current before the framebuffer is built because
 * createFramebuffer's GL calls act on the current context. After that, makeCurrent rebinds the
 * framebuffer, so drawing lands there and readPixels can hand it back as top-down rows.
 */
#include "platform/display/gl/GlOffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>

namespace platform {

namespace {

EGLDisplay surfacelessDisplay() {
    // Asking with EGL_NO_DISPLAY checks the client extensions, which is where EGL lists its
    // platforms; without this one there is no display to request.
    if (!epoxy_has_egl() ||
        !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        return EGL_NO_DISPLAY;
    }
    return eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

std::string eglFailure(const char* what) {
    char code[16];
    // The error code is printed after 0x as at least four upper-case hex digits.
    std::snprintf(code, sizeof code, "0x%04X", unsigned(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

} // namespace

std::unique_ptr<GlOffscreenContext> GlOffscreenContext::create(int width, int height, bool es,
                                                               std::string* why) {
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        *why = "no EGL library or no surfaceless platform (Mesa's libegl-mesa0)";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        *why = eglFailure("eglInitialize");
        return nullptr;
    }
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        *why = eglFailure("eglBindAPI");
        return nullptr;
    }
    const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION,
                           3,
                           EGL_CONTEXT_MINOR_VERSION,
                           3,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK,
                           EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                           EGL_NONE};
    const EGLint gles[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // EGL_NO_CONFIG_KHR asks for a context with no config, since this context never draws to an
    // EGL surface.
    EGLContext context =
        eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es ? gles : core);
    if (context == EGL_NO_CONTEXT) {
        *why = eglFailure("eglCreateContext");
        return nullptr;
    }
    std::unique_ptr<GlOffscreenContext> made(
        new GlOffscreenContext(display, context, width, height, es));
    made->makeCurrent();
    // On this failure the owning pointer is dropped, so the destructor still deletes the GL
    // objects and the context.
    if (!made->createFramebuffer()) {
        *why = "the framebuffer is incomplete";
        return nullptr;
    }
    return made;
}

GlOffscreenContext::GlOffscreenContext(void* display, void* context, int width, int height, bool es)
    : display_(display), context_(context), width_(width), height_(height), es_(es) {}

GlOffscreenContext::~GlOffscreenContext() {
    makeCurrent();
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

bool GlOffscreenContext::createFramebuffer() {
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlOffscreenContext::makeCurrent() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    if (framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
}

void GlOffscreenContext::swapBuffers() {
    // With no surface to swap, presenting only waits until every queued command has completed.
    glFinish();
}

std::vector<std::uint32_t> GlOffscreenContext::readPixels() {
    std::vector<std::uint32_t> rgba(std::size_t(width_) * height_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run bottom-up, its bytes red first.
    std::vector<std::uint32_t> pixels(rgba.size());
    for (int y = 0; y < height_; ++y) {
        // Output row y comes from GL row height-1-y: with height 4, row 0 is read from GL's row 3.
        const std::uint32_t* from = &rgba[std::size_t(height_ - 1 - y) * width_];
        std::uint32_t* to = &pixels[std::size_t(y) * width_];
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = from[x];
            // On a little-endian machine GL's bytes load as 0xAABBGGRR; this keeps green, swaps
            // red and blue and drops alpha, so opaque red 0xFF0000FF becomes 0x00FF0000.
            to[x] = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
        }
    }
    return pixels;
}

} // namespace platform
