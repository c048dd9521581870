// An OpenGL context without a display: EGL on Mesa's surfaceless platform
// (its software rasteriser when there is no graphics card), drawing into a
// framebuffer of a fixed size that can be read back. For tests, benchmarks
// and pictures made without a window.
#pragma once

#include "platform/display/gl/GlContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GlOffscreenContext : public GlContext {
public:
    // Null, with the reason in *why, when no context can be made.
    static std::unique_ptr<GlOffscreenContext> create(int width, int height, bool es,
                                                      std::string* why);
    ~GlOffscreenContext() override;

    void makeCurrent() override;
    void swapBuffers() override;
    SIZE drawableSize() override { return SIZE{width_, height_}; }
    bool isEs() const override { return es_; }

    // The drawable's pixels, rows top-down, blue in the low byte.
    std::vector<std::uint32_t> readPixels();

private:
    GlOffscreenContext(void* display, void* context, int width, int height, bool es);
    bool createFramebuffer();

    void* display_;
    void* context_;
    int width_;
    int height_;
    bool es_;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
};

} // namespace platform
