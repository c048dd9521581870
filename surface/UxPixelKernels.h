// Row kernels of the pixel operations, in three builds with identical
// results: plain integer code, SSE2 and AVX2. active() picks the widest one
// that the processor runs; the others stay reachable so that they can be
// checked against each other.
#pragma once

#include "platform/WinTypes.h"

// Two taps of a resampling filter: byte offsets of two source pixels and
// their signed 16-bit weights, the left one in the low half.
struct UxTapPair {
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
    // 32-bit pixels: target pixel x sums pairsPerPixel tap pairs from
    // pairs[x * pairsPerPixel], per channel rounding + sum of pixel *
    // weight, shifted right by shift and clamped to 0-255; byte 3 becomes 0.
    void (*mixTaps)(BYTE* target, const BYTE* source, const UxTapPair* pairs, int pairsPerPixel,
                    int count, int shift, int rounding);
    // Rows of 32-bit pixels: byte i of the target is rounding plus the sum
    // over the pairs p of rows[2p][i] * w0 + rows[2p + 1][i] * w1 (the halves
    // of weights[p]), shifted right and clamped to 0-255; byte 3 of each
    // pixel becomes 0.
    void (*mixRows)(BYTE* target, const BYTE* const* rows, const int* weights, int pairs, int bytes,
                    int shift, int rounding);
    const char* name;

    static const UxPixelKernels& active();
    static const UxPixelKernels& plain();
    static const UxPixelKernels& sse2();
    // Null when the processor has no AVX2.
    static const UxPixelKernels* avx2();
};
