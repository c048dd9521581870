// The row kernels in 128-bit vectors (SSE2, every x86-64 processor).
#include "surface/UxPixelKernels.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <vector>

namespace {
// The body header reads these to size its vectors at 16 bytes, which is four pixels, and to name
// its table.
#define LVX_VECTOR_BYTES 16
#define LVX_VECTOR_NAME "sse2"
#include "surface/UxPixelKernelsBody.h"

// (t * (255 - a) + s * (a + 1)) >> 8 on the channel words of two pixels.
__m128i mixWords(__m128i t, __m128i s, __m128i a) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, _mm_sub_epi16(_mm_set1_epi16(255), a)),
                                        _mm_mullo_epi16(s, _mm_add_epi16(a, _mm_set1_epi16(1)))),
                          8);
}

// Four pixels per pass, with one 32-bit load of their alphas. A zero word leaves all four pixels
// as they are, so the pass skips them without reading target.
void blendAlpha(BYTE* target, const BYTE* source, const BYTE* alpha, int count, int opacity) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i scale = _mm_set1_epi16(short(opacity + 1));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t word;
        std::memcpy(&word, alpha + i, sizeof word);
        if (word == 0) {
            continue;
        }
        __m128i a = _mm_cvtsi32_si128(int(word));
        // Unpacking the bytes with themselves twice spreads alpha j over bytes 4j to 4j + 3.
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a); // each alpha over its pixel's four bytes
        // low holds the words of pixels 0 and 1, and high those of pixels 2 and 3, matching the
        // unpacked channels of t and s. For example, alpha 200 at opacity 99 scales to 200 * 100
        // >> 8 = 78.
        __m128i low = _mm_unpacklo_epi8(a, zero), high = _mm_unpackhi_epi8(a, zero);
        if (opacity < 255) {
            low = _mm_srli_epi16(_mm_mullo_epi16(low, scale), 8);
            high = _mm_srli_epi16(_mm_mullo_epi16(high, scale), 8);
            a = _mm_packus_epi16(low, high);
        }
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + 4 * i));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
        __m128i mixed = _mm_and_si128(
            _mm_packus_epi16(
                mixWords(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(s, zero), low),
                mixWords(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(s, zero), high)),
            colour);
        // Pixels whose alpha is 0 stay as they are, fourth byte included.
        __m128i keep = _mm_cmpeq_epi8(a, zero);
        // SSE2 has no byte blend, so keep selects through and/andnot: t where the scaled alpha is
        // 0, the blended bytes elsewhere.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 4 * i),
                         _mm_or_si128(_mm_and_si128(keep, t), _mm_andnot_si128(keep, mixed)));
    }
    UxPixelKernels::plain().blendAlpha(target + 4 * i, source + 4 * i, alpha + i, count - i,
                                       opacity);
}

// One pixel's channels, each with its right neighbour's beside it, as words.
__m128i pixelPair(const BYTE* left, const BYTE* right) {
    std::uint32_t l, r;
    std::memcpy(&l, left, 4);
    std::memcpy(&r, right, 4);
    // The bytes come out as l0 r0 l1 r1 and so on, widened to words. A multiply-add with the
    // pair's weights, left weight in the low word, then gives l * leftWeight + r * rightWeight per
    // channel in 32-bit lanes.
    return _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(l)), _mm_cvtsi32_si128(int(r))),
        _mm_setzero_si128());
}

// Each tap pair is one multiply-add of the two pixels' interleaved channels;
// two target pixels are stored together. Pairs > 0 fixes the number of
// pairs per pixel at compile time (the bilinear scaler's single pair).
template <int Pairs>
void mixTapsOf(BYTE* target, const BYTE* source, const UxTapPair* pairs, int pairsPerPixel,
               int count, int shift, int rounding) {
    const int perPixel = Pairs > 0 ? Pairs : pairsPerPixel;
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i start = _mm_set1_epi32(rounding);
    const __m128i bits = _mm_cvtsi32_si128(shift);
    // Four 32-bit sums, one for each byte of the pixel. The sum for byte 3 is masked away when
    // stored.
    auto pixel = [&](const UxTapPair* taps) {
        __m128i sums = start;
        for (int p = 0; p < perPixel; ++p) {
            sums = _mm_add_epi32(
                sums, _mm_madd_epi16(pixelPair(source + taps[p].left, source + taps[p].right),
                                     _mm_set1_epi32(taps[p].weights)));
        }
        // The shift is arithmetic, so sums made negative by negative weights stay negative until
        // the packs clamp them to 0.
        return _mm_sra_epi32(sums, bits);
    };
    int x = 0;
    for (; x + 2 <= count; x += 2, pairs += 2 * perPixel) {
        // packs_epi32 saturates to 16 bits and packus_epi16 then to 0-255, which gives the plain
        // kernel's clamp for any sum. The eight bytes of the two pixels are stored together.
        __m128i words = _mm_packs_epi32(pixel(pairs), pixel(pairs + perPixel));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(target + 4 * x),
                         _mm_and_si128(_mm_packus_epi16(words, words), colour));
    }
    // pairs has already moved past the finished pixels, so an odd last pixel reads its own taps.
    UxPixelKernels::plain().mixTaps(target + 4 * x, source, pairs, perPixel, count - x, shift,
                                    rounding);
}

void mixTaps(BYTE* target, const BYTE* source, const UxTapPair* pairs, int pairsPerPixel, int count,
             int shift, int rounding) {
    // One pair per pixel gets a tap loop whose count is fixed at compile time. Any other count
    // runs the general form.
    auto mix = pairsPerPixel == 1 ? mixTapsOf<1> : mixTapsOf<0>;
    mix(target, source, pairs, pairsPerPixel, count, shift, rounding);
}

// Generic vectors of four pixels. Each word holds at most 255 * 16, so nothing overflows and
// narrowing after the shift loses nothing. Reading the result as 32-bit pixels lets colour clear
// byte 3. For level 8, t 100 and s 50: (100 * 8 + 50 * 8) >> 4 = 75.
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

// Sixteen bytes at a time: the bytes of each pair of rows interleaved and
// multiplied-added with the pair's weights into four sums of four bytes.
void mixRows(BYTE* target, const BYTE* const* rows, const int* weights, int pairs, int bytes,
             int shift, int rounding) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i bits = _mm_cvtsi32_si128(shift);
    int i = 0;
    // i steps by 16 from 0, so the mask zeroes bytes 3, 7, 11 and 15 of each block, which are the
    // bytes the plain kernel zeroes (i % 4 == 3).
    for (; i + 16 <= bytes; i += 16) {
        __m128i sums[4];
        for (__m128i& sum : sums) {
            sum = _mm_set1_epi32(rounding);
        }
        for (int p = 0; p < pairs; ++p) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * p] + i));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * p + 1] + i));
            __m128i w = _mm_set1_epi32(weights[p]);
            // Interleaving a with b and widening pairs each byte of one row with the same byte of
            // the other. madd with w (first row's weight in the low word) then gives a * w0 + b *
            // w1, four bytes per sums entry: bytes 0-3 in sums[0] through bytes 12-15 in sums[3].
            __m128i low = _mm_unpacklo_epi8(a, b), high = _mm_unpackhi_epi8(a, b);
            sums[0] = _mm_add_epi32(sums[0], _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), w));
            sums[1] = _mm_add_epi32(sums[1], _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), w));
            sums[2] = _mm_add_epi32(sums[2], _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), w));
            sums[3] = _mm_add_epi32(sums[3], _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), w));
        }
        __m128i first = _mm_packs_epi32(_mm_sra_epi32(sums[0], bits), _mm_sra_epi32(sums[1], bits));
        __m128i second =
            _mm_packs_epi32(_mm_sra_epi32(sums[2], bits), _mm_sra_epi32(sums[3], bits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                         _mm_and_si128(_mm_packus_epi16(first, second), colour));
    }
    if (i < bytes) {
        // The plain kernel indexes every row from 0, so the row pointers are moved on to byte i.
        // The weights stay as they are.
        std::vector<const BYTE*> rest(static_cast<std::size_t>(pairs) * 2);
        for (std::size_t r = 0; r < rest.size(); ++r) {
            rest[r] = rows[r] + i;
        }
        UxPixelKernels::plain().mixRows(target + i, rest.data(), weights, pairs, bytes - i, shift,
                                        rounding);
    }
}

} // namespace

const UxPixelKernels& UxPixelKernels::sse2() {
    return kernels;
}
