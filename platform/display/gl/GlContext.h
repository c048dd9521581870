// An OpenGL context and the drawable it draws into: a window's (SDL) or an
// off-screen framebuffer (EGL without a display). Every GL call is made on
// the thread that made the context current: the main thread for windows.
#pragma once

#include "platform/WinTypes.h"

#include <string>

namespace platform {

class GlContext {
public:
    virtual ~GlContext() = default;

    virtual void makeCurrent() = 0;
    // Shows what was drawn (windows); off-screen, waits until it is drawn.
    virtual void swapBuffers() = 0;
    // The drawable's size in pixels (may exceed the window's size in points).
    virtual SIZE drawableSize() = 0;
    // OpenGL ES 3.0 rather than OpenGL 3.3 core: the shaders' prelude differs.
    virtual bool isEs() const = 0;

    // GL_RENDERER of the current context ("llvmpipe (LLVM ...)" on Mesa's software path).
    static std::string renderer();
};

} // namespace platform
