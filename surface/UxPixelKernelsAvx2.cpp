// The row kernels in 256-bit vectors, for processors with AVX2.
#include "surface/UxPixelKernels.h"

#include <cstdint>
#include <cstring>
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")
namespace {
// The body header included below sizes its generic vectors by these and names its kernel table
// with them.
#define LVX_VECTOR_BYTES 32
#define LVX_VECTOR_NAME "avx2"
#include "surface/UxPixelKernelsBody.h"

// (t * (255 - a) + s * (a + 1)) >> 8 on the channel words of four pixels.
__m256i mixWords(__m256i t, __m256i s, __m256i a) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(t, _mm256_sub_epi16(_mm256_set1_epi16(255), a)),
                         _mm256_mullo_epi16(s, _mm256_add_epi16(a, _mm256_set1_epi16(1)))),
        8);
}

// Eight pixels per pass. A group of eight zero alphas is skipped whole, and leftover pixels go to
// the plain kernel.
void blendAlpha(BYTE* target, const BYTE* source, const BYTE* alpha, int count, int opacity) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i scale = _mm256_set1_epi16(short(opacity + 1));
    // cvtepu8_epi32 puts alpha j in the low byte of 32-bit lane j. This shuffle copies each lane's
    // low byte over all four of its bytes, with indices counted within each 128-bit half.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0,
                                            0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, alpha + i, sizeof word);
        if (word == 0) {
            continue;
        }
        // Each alpha over its pixel's four bytes.
        __m256i a = _mm256_shuffle_epi8(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(std::int64_t(word))),
                                        spread);
        // AVX2 unpacks and packs work inside each 128-bit half, so low holds pixels 0, 1, 4 and 5,
        // and high holds 2, 3, 6 and 7. t and s are unpacked the same way, and packus puts
        // everything back in order.
        __m256i low = _mm256_unpacklo_epi8(a, zero), high = _mm256_unpackhi_epi8(a, zero);
        if (opacity < 255) {
            low = _mm256_srli_epi16(_mm256_mullo_epi16(low, scale), 8);
            high = _mm256_srli_epi16(_mm256_mullo_epi16(high, scale), 8);
            a = _mm256_packus_epi16(low, high);
        }
        __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + 4 * i));
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * i));
        __m256i mixed = _mm256_and_si256(
            _mm256_packus_epi16(
                mixWords(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(s, zero), low),
                mixWords(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(s, zero), high)),
            colour);
        // Pixels whose alpha is 0 stay as they are, fourth byte included.
        __m256i keep = _mm256_cmpeq_epi8(a, zero);
        // blendv takes t wherever keep has its top bit set, so a scaled alpha of 0 leaves the
        // pixel as the plain kernel's continue does.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 4 * i),
                            _mm256_blendv_epi8(mixed, t, keep));
    }
    UxPixelKernels::plain().blendAlpha(target + 4 * i, source + 4 * i, alpha + i, count - i,
                                       opacity);
}

// Target and source bytes side by side, weighted (16 - f, f) in one
// multiply-add of unsigned by signed bytes.
void blendConstant(BYTE* target, const BYTE* source, int count, int level) {
    // The low byte of each word holds 16 - level and the high byte holds level, matching unpack(t,
    // s), which puts t first. A sum is at most 255 * 16 = 4080, so the saturating multiply-add
    // never saturates. For level 4, t 200 and s 40: (200 * 12 + 40 * 4) >> 4 = 160.
    const __m256i weights = _mm256_set1_epi16(short((level << 8) | (16 - level)));
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + 4 * i));
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * i));
        __m256i low =
            _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(t, s), weights), 4);
        __m256i high =
            _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(t, s), weights), 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 4 * i),
                            _mm256_and_si256(_mm256_packus_epi16(low, high), colour));
    }
    UxPixelKernels::plain().blendConstant(target + 4 * i, source + 4 * i, count - i, level);
}

// Scattered loads gain nothing from the wider vectors.
void mixTaps(BYTE* target, const BYTE* source, const UxTapPair* pairs, int pairsPerPixel, int count,
             int shift, int rounding) {
    UxPixelKernels::sse2().mixTaps(target, source, pairs, pairsPerPixel, count, shift, rounding);
}

void mixRows(BYTE* target, const BYTE* const* rows, const int* weights, int pairs, int bytes,
             int shift, int rounding) {
    UxPixelKernels::sse2().mixRows(target, rows, weights, pairs, bytes, shift, rounding);
}

} // namespace
#pragma GCC pop_options

// A null result makes active() use the SSE2 table. kernels here is the table that the body header
// builds in this file.
const UxPixelKernels* UxPixelKernels::avx2() {
    // The processor check may run before the runtime's own initialisers.
    static const bool supported = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return supported ? &kernels : nullptr;
}
