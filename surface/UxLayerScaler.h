// The surfaces' scalers offered to the platform for the surface layers that
// it scales in software: bilinear for the linear and bilinear filters,
// Lanczos-3 (bilinear beyond its largest size), bicubic, and the
// platform's own nearest-pixel scaler.
#pragma once

#include "platform/display/SoftwareScaler.h"

class UxLayerScaler : public platform::SoftwareScaler {
public:
    void scale(platform::ScaleFilter filter, const platform::ConstPixelSpan& source,
               int scaledWidth, int scaledHeight, const platform::PixelSpan& target, int x0,
               int y0) const override;
};
