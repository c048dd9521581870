// A texture exactly the size of a picture (no power-of-two padding), edges
// clamped, whose texels read back as the picture's blue, green, red with an
// opaque alpha whatever the fourth byte holds. Filtering is left to the
// shaders, which choose nearest or linear sampling per draw.
#pragma once

#include "platform/WinTypes.h"
#include "platform/display/SoftwareScaler.h"

namespace platform {

class GlTexture {
public:
    GlTexture(int width, int height);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    unsigned name() const { return name_; }
    // Copies rect of picture into the same place of the texture.
    void upload(const ConstPixelSpan& picture, const RECT& rect);
    void bind(bool linear) const;

private:
    unsigned name_ = 0;
    int width_;
    int height_;
};

} // namespace platform
