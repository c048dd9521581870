/*
 * Dispatches a software scale request to the scaler matching the filter. Lanczos-3 falls back to
 * bilinear when it declines the size, and the linear and bilinear filters go straight to bilinear.
 */
#include "surface/UxLayerScaler.h"

#include "surface/UxBicubicScaler.h"
#include "surface/UxBilinearScaler.h"
#include "surface/UxLanczosScaler.h"

namespace {

template <class Pixel> UxPixelView view(const platform::BasicPixelSpan<Pixel>& span) {
    // The scalers only read their source.
    return UxPixelView{reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(span.top)),
                       span.pitch * 4, span.width, span.height};
}

} // namespace

void UxLayerScaler::scale(platform::ScaleFilter filter, const platform::ConstPixelSpan& source,
                          int scaledWidth, int scaledHeight, const platform::PixelSpan& target,
                          int x0, int y0) const {
    const UxPixelView from = view(source), into = view(target);
    switch (filter) {
    case platform::ScaleFilter::nearest:
        // The nearest filter keeps the platform's spans and needs no views.
        platform::NearestScaler().scale(filter, source, scaledWidth, scaledHeight, target, x0, y0);
        return;
    case platform::ScaleFilter::bicubic:
        UxBicubicScaler::scale(from, scaledWidth, scaledHeight, into, x0, y0);
        return;
    case platform::ScaleFilter::lanczos3:
        if (UxLanczosScaler::scale(from, scaledWidth, scaledHeight, into, x0, y0)) {
            return;
        }
        // Lanczos returned false because a size exceeds kLargest; the bilinear scaler below
        // handles it.
        break;
    case platform::ScaleFilter::linear:
    case platform::ScaleFilter::bilinear:
        break;
    }
    UxBilinearScaler::scale(from, scaledWidth, scaledHeight, into, x0, y0);
}
