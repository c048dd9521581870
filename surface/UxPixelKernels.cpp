#include "surface/UxPixelKernels.h"

namespace {

void copyKeyed(BYTE* target, const BYTE* source, int count, BYTE key) {
    for (int i = 0; i < count; ++i) {
        if (source[i] != key) {
            target[i] = source[i];
        }
    }
}

void blendAlpha(BYTE* target, const BYTE* source, const BYTE* alpha, int count, int opacity) {
    for (int i = 0; i < count; ++i, target += 4, source += 4) {
        int a = alpha[i];
        if (opacity < 255) {
            a = (a * (opacity + 1)) >> 8;
        }
        if (a == 0) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            target[c] = BYTE((target[c] * (255 - a) + source[c] * (a + 1)) >> 8);
        }
        target[3] = 0;
    }
}

void blendConstant(BYTE* target, const BYTE* source, int count, int level) {
    for (int i = 0; i < count; ++i, target += 4, source += 4) {
        for (int c = 0; c < 3; ++c) {
            target[c] = BYTE((target[c] * (16 - level) + source[c] * level) >> 4);
        }
        target[3] = 0;
    }
}

void interpolate(BYTE* target, const BYTE* upper, const BYTE* lower, int bytes, int fraction) {
    for (int i = 0; i < bytes; ++i) {
        target[i] = BYTE((upper[i] * (256 - fraction) + lower[i] * fraction) >> 8);
    }
}

void interpolateColumns(BYTE* target, const BYTE* source, const UxBilinearColumn* columns,
                        int count) {
    for (int x = 0; x < count; ++x, target += 4) {
        const BYTE* left = source + columns[x].left;
        const BYTE* right = source + columns[x].right;
        const int f = columns[x].weights >> 16;
        for (int c = 0; c < 3; ++c) {
            target[c] = BYTE((left[c] * (256 - f) + right[c] * f) >> 8);
        }
        target[3] = 0;
    }
}

void accumulate(int* sums, const BYTE* bytes, int count, int weight) {
    for (int i = 0; i < count; ++i) {
        sums[i] += bytes[i] * weight;
    }
}

const UxPixelKernels kernels = {copyKeyed,          blendAlpha, blendConstant, interpolate,
                                interpolateColumns, accumulate, "plain"};

} // namespace

const UxPixelKernels& UxPixelKernels::plain() {
    return kernels;
}

const UxPixelKernels& UxPixelKernels::active() {
    static const UxPixelKernels& chosen = avx2() ? *avx2() : sse2();
    return chosen;
}
