/*
 * Creates, fills and binds picture-sized RGBA8 textures. upload copies a rectangle of a pixel span
 * into the same place in the texture, and bind sets the sampling filter on every call because the
 * filter is stored in the texture itself.
 */
#include "platform/display/gl/GlTexture.h"

#include <epoxy/gl.h>

namespace platform {

GlTexture::GlTexture(int width, int height) : width_(width), height_(height) {
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // A null pointer allocates storage without content; texels outside every upload stay
    // undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With only level 0, the texture is complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Pixels are uploaded as they lie in memory (blue first): swap red and blue back.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
}

GlTexture::~GlTexture() {
    glDeleteTextures(1, &name_);
}

void GlTexture::upload(const ConstPixelSpan& picture, const RECT& rect) {
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length is the span's pitch in pixels, so rect {10, 20, 30, 25} uploads 20 × 5 texels
    // starting at pixel 10 of row 20.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(picture.pitch));
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, GL_RGBA, GL_UNSIGNED_BYTE,
                    picture.row(rect.top) + rect.left);
    // This is reset so that later uploads on this context assume tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlTexture::bind(bool linear) const {
    glBindTexture(GL_TEXTURE_2D, name_);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

} // namespace platform
