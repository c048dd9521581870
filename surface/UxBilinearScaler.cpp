/*
 * Scales a 32-bit picture bilinearly in two passes through the active pixel kernels. Each source
 * row used is interpolated horizontally into one of two cached rows, and each target row blends
 * the two cached rows vertically. Consecutive target rows that share a source row reuse its cached
 * result instead of recomputing it.
 */
#include "surface/UxBilinearScaler.h"

#include "surface/UxPixelKernels.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Source position of destination index i in 24.8 fixed point.
int position(int i, int sourceSize, int targetSize) {
    // For i = 3, source 4, target 8: 3 * 4 * 256 / 8 = 384, giving index 1 and fraction 128.
    std::int64_t p = std::int64_t(i) * sourceSize * 256 / targetSize;
    return int(std::min<std::int64_t>(p, std::int64_t(sourceSize - 1) * 256));
}

} // namespace

void UxBilinearScaler::scale(const UxPixelView& source, int dw, int dh, const UxPixelView& target,
                             int x0, int y0) {
    std::vector<UxTapPair> columns(static_cast<std::size_t>(target.width));
    for (int x = 0; x < target.width; ++x) {
        int p = position(x0 + x, source.width, dw);
        int index = p >> 8, fraction = p & 255;
        // Byte offsets of both neighbours, with 256 - fraction in the low half of the weight word
        // and fraction in the high half. The right neighbour is clamped to the last column.
        columns[x] = {4 * index, 4 * std::min(index + 1, source.width - 1),
                      (256 - fraction) | (fraction << 16)};
    }
    const std::size_t rowBytes = std::size_t(target.width) * 4;
    std::vector<BYTE> cache(rowBytes * 2);
    BYTE* upper = cache.data();
    BYTE* lower = cache.data() + rowBytes;
    // -1 marks a cache row that holds no source row yet.
    int upperRow = -1, lowerRow = -1;
    const UxPixelKernels& kernels = UxPixelKernels::active();
    auto interpolateRow = [&](BYTE* out, const BYTE* in) {
        kernels.mixTaps(out, in, columns.data(), 1, target.width, 8, 0);
    };
    for (int y = 0; y < target.height; ++y) {
        int p = position(y0 + y, source.height, dh);
        int first = p >> 8;
        int second = std::min(first + 1, source.height - 1);
        // Moving down one source row turns the old lower row into the new upper one, so only one
        // new row needs the horizontal pass.
        if (first == lowerRow) {
            std::swap(upper, lower);
            std::swap(upperRow, lowerRow);
        }
        if (first != upperRow) {
            interpolateRow(upper, source.row(first));
            upperRow = first;
        }
        if (second != lowerRow) {
            interpolateRow(lower, source.row(second));
            lowerRow = second;
        }
        kernels.interpolate(target.row(y), upper, lower, int(rowBytes), p & 255);
    }
}
