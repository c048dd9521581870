// Row kernels of the pixel operations, in three builds with identical
// results: plain integer code, SSE2 and AVX2. active() picks the widest one
// that the processor runs; the others stay reachable so that they can be
// checked against each other.
#pragma once

#include "platform/WinTypes.h"

// One target column of the bilinear scaler: byte offsets of the two source
// pixels and their weights, (256 - f) in the low and f in the high half.
struct UxBilinearColumn {
    int left, right;
    int weights;
};

struct UxPixelKernels {
    // 8 -> 8: every source byte other than key is copied.
    void (*copyKeyed)(BYTE* target, const BYTE* source, int count, BYTE key);
    // 32 -> 32 with an alpha row of bytes and an opacity byte (1-255):
    // a = alpha, scaled to (a * (opacity + 1)) >> 8 below 255; where a > 0
    // t = (t * (255 - a) + s * (a + 1)) >> 8 and byte 3 becomes 0.
    void (*blendAlpha)(BYTE* target, const BYTE* source, const BYTE* alpha, int count, int opacity);
    // 32 -> 32 with a constant level 1-15: t = (t * (16 - f) + s * f) >> 4,
    // byte 3 becomes 0.
    void (*blendConstant)(BYTE* target, const BYTE* source, int count, int level);
    // Bytewise t = (upper * (256 - f) + lower * f) >> 8 for a fraction 0-255.
    void (*interpolate)(BYTE* target, const BYTE* upper, const BYTE* lower, int bytes,
                        int fraction);
    // 32-bit pixels: target pixel x mixes the two source pixels of
    // columns[x], t = (l * (256 - f) + r * f) >> 8, byte 3 becoming 0.
    void (*interpolateColumns)(BYTE* target, const BYTE* source, const UxBilinearColumn* columns,
                               int count);
    // sums[i] += bytes[i] * weight, for the Lanczos passes.
    void (*accumulate)(int* sums, const BYTE* bytes, int count, int weight);
    const char* name;

    static const UxPixelKernels& active();
    static const UxPixelKernels& plain();
    static const UxPixelKernels& sse2();
    // Null when the processor has no AVX2.
    static const UxPixelKernels* avx2();
};
