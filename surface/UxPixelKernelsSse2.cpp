// The row kernels in 128-bit vectors (SSE2, every x86-64 processor).
#include "surface/UxPixelKernels.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace {
#define LVX_VECTOR_BYTES 16
#define LVX_VECTOR_NAME "sse2"
#include "surface/UxPixelKernelsBody.h"

// Channel words of two pixels: where a is 0 the target stays, elsewhere
// (t * (255 - a) + s * (a + 1)) >> 8 with the fourth channel 0.
__m128i mixWords(__m128i t, __m128i s, __m128i a) {
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    __m128i blended =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, _mm_sub_epi16(_mm_set1_epi16(255), a)),
                                     _mm_mullo_epi16(s, _mm_add_epi16(a, _mm_set1_epi16(1)))),
                       8);
    __m128i keep = _mm_cmpeq_epi16(a, _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(keep, t),
                        _mm_andnot_si128(keep, _mm_and_si128(blended, colour)));
}

void blendAlpha(BYTE* target, const BYTE* source, const BYTE* alpha, int count, int opacity) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i scale = _mm_set1_epi16(short(opacity + 1));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t word;
        std::memcpy(&word, alpha + i, sizeof word);
        if (word == 0) {
            continue;
        }
        __m128i a = _mm_cvtsi32_si128(int(word));
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a); // each alpha over its pixel's four bytes
        __m128i low = _mm_unpacklo_epi8(a, zero), high = _mm_unpackhi_epi8(a, zero);
        if (opacity < 255) {
            low = _mm_srli_epi16(_mm_mullo_epi16(low, scale), 8);
            high = _mm_srli_epi16(_mm_mullo_epi16(high, scale), 8);
        }
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + 4 * i));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
        __m128i mixed = _mm_packus_epi16(
            mixWords(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(s, zero), low),
            mixWords(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(s, zero), high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 4 * i), mixed);
    }
    UxPixelKernels::plain().blendAlpha(target + 4 * i, source + 4 * i, alpha + i, count - i,
                                       opacity);
}

// One pixel's channels, each with its right neighbour's beside it, as words.
__m128i pixelPair(const BYTE* left, const BYTE* right) {
    std::uint32_t l, r;
    std::memcpy(&l, left, 4);
    std::memcpy(&r, right, 4);
    return _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(l)), _mm_cvtsi32_si128(int(r))),
        _mm_setzero_si128());
}

void interpolateColumns(BYTE* target, const BYTE* source, const UxBilinearColumn* columns,
                        int count) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 2 <= count; x += 2) {
        const UxBilinearColumn& first = columns[x];
        const UxBilinearColumn& second = columns[x + 1];
        __m128i a = _mm_madd_epi16(pixelPair(source + first.left, source + first.right),
                                   _mm_set1_epi32(first.weights));
        __m128i b = _mm_madd_epi16(pixelPair(source + second.left, source + second.right),
                                   _mm_set1_epi32(second.weights));
        __m128i words = _mm_packs_epi32(_mm_srli_epi32(a, 8), _mm_srli_epi32(b, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(target + 4 * x),
                         _mm_and_si128(_mm_packus_epi16(words, words), colour));
    }
    UxPixelKernels::plain().interpolateColumns(target + 4 * x, source, columns + x, count - x);
}

void blendConstant(BYTE* target, const BYTE* source, int count, int level) {
    int i = 0;
    const Pixels colour = Pixels{} + 0x00FFFFFFu;
    const Words sourceWeight = Words{} + std::uint16_t(level);
    const Words targetWeight = Words{} + std::uint16_t(16 - level);
    for (; i + kPixels <= count; i += kPixels) {
        Bytes s = load<Bytes>(source + 4 * i);
        Bytes t = load<Bytes>(target + 4 * i);
        Words blended = (widen(t) * targetWeight + widen(s) * sourceWeight) >> 4;
        store(target + 4 * i, Pixels(narrow(blended)) & colour);
    }
    UxPixelKernels::plain().blendConstant(target + 4 * i, source + 4 * i, count - i, level);
}

} // namespace

const UxPixelKernels& UxPixelKernels::sse2() {
    return kernels;
}
