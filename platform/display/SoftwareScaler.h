// Scaling in software, for the layers that no graphics card draws (headless,
// or when no OpenGL context can be made). The pixel loops belong to the
// surfaces of the class library, which supplies them through setSoftwareScaler
// at start; until then pictures are scaled by the nearest pixel.
#pragma once

#include "platform/display/ScaleFilter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// Pixels blue, green, red, unused; pitch in pixels from a row to the one below.
template <class Pixel> struct BasicPixelSpan {
    Pixel* top;
    std::ptrdiff_t pitch;
    int width;
    int height;

    Pixel* row(int y) const { return top + pitch * y; }
};
using PixelSpan = BasicPixelSpan<std::uint32_t>;
using ConstPixelSpan = BasicPixelSpan<const std::uint32_t>;

class SoftwareScaler {
public:
    virtual ~SoftwareScaler() = default;
    // Scales source to scaledWidth x scaledHeight pixels of which only the
    // window of target's size at (x0, y0) is written into target.
    virtual void scale(ScaleFilter filter, const ConstPixelSpan& source, int scaledWidth,
                       int scaledHeight, const PixelSpan& target, int x0, int y0) const = 0;
};

// The nearest source pixel of each target pixel's centre, whatever the filter.
class NearestScaler : public SoftwareScaler {
public:
    void scale(ScaleFilter filter, const ConstPixelSpan& source, int scaledWidth, int scaledHeight,
               const PixelSpan& target, int x0, int y0) const override;
};

// The scaler of the process: the one last supplied, else a NearestScaler.
std::shared_ptr<const SoftwareScaler> softwareScaler();
void setSoftwareScaler(std::shared_ptr<const SoftwareScaler> scaler);

} // namespace platform
