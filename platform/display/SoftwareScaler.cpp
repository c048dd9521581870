/*
 * Keeps the process's software scaler behind a lock, with a shared NearestScaler used until one is
 * supplied.
 */
#include "platform/display/SoftwareScaler.h"

#include <mutex>

namespace platform {

namespace {

std::mutex scalerLock;
std::shared_ptr<const SoftwareScaler> supplied;

// The source index whose centre is nearest to target index i's centre.
int nearestSource(int i, int sourceSize, int targetSize) {
    // Computes floor((i + 0.5) * source / target) in 64 bits: a source of 3 onto a target of 2
    // maps 0 to 0 and 1 to 2.
    return int((std::int64_t(i) * 2 + 1) * sourceSize / (std::int64_t(targetSize) * 2));
}

} // namespace

void NearestScaler::scale(ScaleFilter, const ConstPixelSpan& source, int scaledWidth,
                          int scaledHeight, const PixelSpan& target, int x0, int y0) const {
    for (int y = 0; y < target.height; ++y) {
        const std::uint32_t* in = source.row(nearestSource(y0 + y, source.height, scaledHeight));
        std::uint32_t* out = target.row(y);
        for (int x = 0; x < target.width; ++x) {
            out[x] = in[nearestSource(x0 + x, source.width, scaledWidth)];
        }
    }
}

std::shared_ptr<const SoftwareScaler> softwareScaler() {
    static const auto nearest = std::make_shared<const NearestScaler>();
    std::lock_guard guard(scalerLock);
    // The returned pointer keeps the scaler alive even if another is set meanwhile.
    return supplied ? supplied : nearest;
}

void setSoftwareScaler(std::shared_ptr<const SoftwareScaler> scaler) {
    std::lock_guard guard(scalerLock);
    supplied = std::move(scaler);
}

} // namespace platform
