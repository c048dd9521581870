// The shader program that draws a picture texture scaled into a rectangle of
// the drawable with one filter. One source serves OpenGL 3.3 core and
// OpenGL ES 3.0: a prelude gives the version line, the precision and the
// filter. Every output pixel is computed from its own position, so a
// picture drawn in parts matches the picture drawn whole.
#pragma once

#include "platform/WinTypes.h"
#include "platform/display/ScaleFilter.h"

namespace platform {

class GlTexture;

class GlScaleProgram {
public:
    // Throws std::runtime_error with the compiler's log when the driver
    // refuses the shaders.
    GlScaleProgram(ScaleFilter filter, bool es);
    ~GlScaleProgram();
    GlScaleProgram(const GlScaleProgram&) = delete;
    GlScaleProgram& operator=(const GlScaleProgram&) = delete;

    // Draws picture scaled to target (drawable pixels, rows from the top)
    // in a drawable of size drawable.
    void draw(const GlTexture& picture, const RECT& target, SIZE drawable) const;

private:
    ScaleFilter filter_;
    unsigned program_ = 0;
    unsigned vertexArray_ = 0;
    int quad_ = -1;
    int pictureSize_ = -1;
    int scaledSize_ = -1;
    int origin_ = -1;
    int drawableHeight_ = -1;
};

} // namespace platform
