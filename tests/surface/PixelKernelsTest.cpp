// The vector row kernels give exactly the results of the plain ones.
#include "surface/UxPixelKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Draws one generator value per byte and keeps its low byte. With sparse set, each byte costs one
// or two extra draws, and about half the bytes become 0 or 255. The fixture reseeds its generator
// for each test, so every kernel under test sees the same sequence of inputs.
std::vector<BYTE> randomBytes(std::mt19937& random, std::size_t n, bool sparse = false) {
    std::vector<BYTE> bytes(n);
    for (BYTE& b : bytes) {
        b = BYTE(random());
        // Runs of fully transparent and fully opaque bytes take the shortcuts.
        if (sparse && (random() & 1)) {
            b = (random() & 1) ? 0 : 255;
        }
    }
    return bytes;
}

// SSE2 is always listed. AVX2 is added only when avx2() returns a non-null table, so on a
// processor without it the suite runs a single parameter.
std::vector<const UxPixelKernels*> vectorKernels() {
    std::vector<const UxPixelKernels*> kernels{&UxPixelKernels::sse2()};
    if (UxPixelKernels::avx2()) {
        kernels.push_back(UxPixelKernels::avx2());
    }
    return kernels;
}

// Each test gets a fresh fixture, so random starts from seed 1234 for every kernel, and plain is
// always the reference that the vector table is compared against.
class PixelKernels : public ::testing::TestWithParam<const UxPixelKernels*> {
protected:
    std::mt19937 random{1234};
    const UxPixelKernels& plain = UxPixelKernels::plain();
    const UxPixelKernels& vector = *GetParam();
};

TEST_P(PixelKernels, CopyKeyedMatchesPlain) {
    // The counts sit just below, at and just above 16 and 32, plus an empty row and a long one.
    // Keys 0 and 255 are the two byte extremes.
    for (int count : {0, 1, 15, 16, 17, 31, 32, 33, 100}) {
        for (int key : {0, 7, 255}) {
            auto source = randomBytes(random, count);
            // Every third source byte is forced to the key, so keyed bytes occur even when the
            // random data holds none. With count 1, only byte 0 is keyed.
            for (int i = 0; i < count; i += 3) {
                source[i] = BYTE(key);
            }
            // The target starts random rather than zero, and both copies start equal. So any
            // target byte that one kernel leaves alone must also be left alone by the other.
            auto expected = randomBytes(random, count);
            auto actual = expected;
            plain.copyKeyed(expected.data(), source.data(), count, BYTE(key));
            vector.copyKeyed(actual.data(), source.data(), count, BYTE(key));
            EXPECT_EQ(expected, actual) << vector.name << " count " << count << " key " << key;
        }
    }
}

TEST_P(PixelKernels, BlendAlphaMatchesPlain) {
    // Counts are pixels: source and target take four bytes per pixel, alpha one byte per pixel.
    // Opacity 255 is full strength; lower values scale the alpha first, as the worked test below
    // shows.
    for (int count : {1, 3, 4, 7, 8, 9, 33, 257}) {
        for (int opacity : {1, 16, 128, 254, 255}) {
            auto source = randomBytes(random, 4 * count);
            auto alpha = randomBytes(random, count, true);
            auto expected = randomBytes(random, 4 * count);
            auto actual = expected;
            plain.blendAlpha(expected.data(), source.data(), alpha.data(), count, opacity);
            vector.blendAlpha(actual.data(), source.data(), alpha.data(), count, opacity);
            EXPECT_EQ(expected, actual)
                << vector.name << " count " << count << " opacity " << opacity;
        }
    }
}

TEST_P(PixelKernels, BlendConstantMatchesPlain) {
    for (int count : {1, 4, 8, 9, 100}) {
        // Levels 1 to 15 mix in level sixteenths of the source. With level 4, the worked test gets
        // (target * 12 + source * 4) >> 4.
        for (int level = 1; level < 16; ++level) {
            auto source = randomBytes(random, 4 * count);
            auto expected = randomBytes(random, 4 * count);
            auto actual = expected;
            plain.blendConstant(expected.data(), source.data(), count, level);
            vector.blendConstant(actual.data(), source.data(), count, level);
            EXPECT_EQ(expected, actual) << vector.name << " level " << level;
        }
    }
}

TEST_P(PixelKernels, InterpolateMatchesPlain) {
    // Here the length is in bytes, not pixels, and 36 is four bytes past 32. The fractions cover
    // both ends and the middle of the 0-255 range.
    for (int bytes : {4, 16, 32, 36, 5120}) {
        for (int fraction : {0, 1, 128, 255}) {
            auto upper = randomBytes(random, bytes);
            auto lower = randomBytes(random, bytes);
            std::vector<BYTE> expected(bytes), actual(bytes);
            plain.interpolate(expected.data(), upper.data(), lower.data(), bytes, fraction);
            vector.interpolate(actual.data(), upper.data(), lower.data(), bytes, fraction);
            EXPECT_EQ(expected, actual) << vector.name << " fraction " << fraction;
        }
    }
}

TEST_P(PixelKernels, MixTapsMatchesPlain) {
    auto source = randomBytes(random, 4 * 50);
    // Bilinear pairs (weights 256 - f and f) and Lanczos-like signed
    // weights whose sums leave 0-255 and must clamp.
    for (int pairsPerPixel : {1, 3}) {
        for (int count : {1, 2, 3, 40}) {
            std::vector<UxTapPair> pairs;
            for (int i = 0; i < count * pairsPerPixel; ++i) {
                // Offsets are byte offsets of pixels picked at random among the 50 source pixels,
                // so taps may repeat, and left may lie to the right of right.
                int left = int(random() % 50), right = int(random() % 50);
                int f = int(random() % 256);
                // With one pair per pixel, the weights 256 - f and f sum to 256, which matches
                // shift 8 with no rounding. With three pairs, each weight lies in -4000 to 19999,
                // against shift 14 with rounding 8192, half of 16384. The low weight is masked
                // into the bottom 16 bits and the high weight sits above it.
                int low = pairsPerPixel == 1 ? 256 - f : int(random() % 24000) - 4000;
                int high = pairsPerPixel == 1 ? f : int(random() % 24000) - 4000;
                pairs.push_back({4 * left, 4 * right, (low & 0xFFFF) | (high << 16)});
            }
            const int shift = pairsPerPixel == 1 ? 8 : 14;
            const int rounding = pairsPerPixel == 1 ? 0 : 8192;
            // Both outputs start as 7, so the comparison also covers any byte a kernel does not
            // write.
            std::vector<BYTE> expected(4 * count, 7), actual(4 * count, 7);
            plain.mixTaps(expected.data(), source.data(), pairs.data(), pairsPerPixel, count, shift,
                          rounding);
            vector.mixTaps(actual.data(), source.data(), pairs.data(), pairsPerPixel, count, shift,
                           rounding);
            EXPECT_EQ(expected, actual) << vector.name << " pairs " << pairsPerPixel;
        }
    }
}

TEST_P(PixelKernels, MixRowsMatchesPlain) {
    for (int bytes : {4, 16, 20, 5120}) {
        for (int pairs : {1, 3}) {
            std::vector<std::vector<BYTE>> lines;
            std::vector<const BYTE*> rows;
            std::vector<int> weights;
            // Each packed weight carries two row weights, so 2 * pairs rows are drawn.
            for (int r = 0; r < 2 * pairs; ++r) {
                lines.push_back(randomBytes(random, bytes));
            }
            for (const auto& line : lines) {
                rows.push_back(line.data());
            }
            for (int p = 0; p < pairs; ++p) {
                int low = int(random() % 24000) - 4000, high = int(random() % 24000) - 4000;
                weights.push_back((low & 0xFFFF) | (high << 16));
            }
            std::vector<BYTE> expected(bytes), actual(bytes);
            // The same fixed-point scale as the three-pair tap test: shift 14, rounding 8192.
            plain.mixRows(expected.data(), rows.data(), weights.data(), pairs, bytes, 14, 8192);
            vector.mixRows(actual.data(), rows.data(), weights.data(), pairs, bytes, 14, 8192);
            EXPECT_EQ(expected, actual) << vector.name << " bytes " << bytes;
        }
    }
}

// Each instance is named after the kernel table's name field.
INSTANTIATE_TEST_SUITE_P(Vector, PixelKernels, ::testing::ValuesIn(vectorKernels()),
                         [](const auto& info) { return std::string(info.param->name); });

// Checks the plain reference against hand arithmetic, so the vector comparisons above rest on
// known values.
TEST(PixelKernelsPlain, WorkedValues) {
    const UxPixelKernels& plain = UxPixelKernels::plain();
    // Byte blend: a = 255 at full opacity copies; a = 128 gives
    // (t * 127 + s * 129) / 256; a = 0 leaves the pixel, fourth byte too.
    BYTE target[12] = {10, 20, 30, 99, 10, 20, 30, 99, 10, 20, 30, 99};
    const BYTE source[12] = {200, 100, 0, 5, 200, 100, 0, 5, 200, 100, 0, 5};
    const BYTE alpha[3] = {255, 128, 0};
    plain.blendAlpha(target, source, alpha, 3, 255);
    // Pixel 1 at alpha 128 gives (1270 + 25800) / 256 = 105; with a zero source byte it gives 3810
    // / 256 = 14. The fourth byte of each blended pixel comes out 0.
    const BYTE expected[12] = {200,
                               100,
                               0,
                               0,
                               (10 * 127 + 200 * 129) / 256,
                               (20 * 127 + 100 * 129) / 256,
                               (30 * 127) / 256,
                               0,
                               10,
                               20,
                               30,
                               99};
    EXPECT_EQ(0, memcmp(expected, target, 12));

    // Opacity below 255 scales the alpha first: (255 * 129) >> 8 = 128.
    BYTE scaled[4] = {10, 20, 30, 0};
    const BYTE opaque[1] = {255};
    // Opacity 128 turns alpha 255 into 128, so the first byte gets the same 105 as the alpha-128
    // pixel above.
    plain.blendAlpha(scaled, source, opaque, 1, 128);
    EXPECT_EQ((10 * 127 + 200 * 129) / 256, scaled[0]);

    BYTE constant[4] = {16, 32, 48, 7};
    const BYTE lit[4] = {32, 64, 96, 7};
    // Level 4 gives (192 + 128) >> 4 = 20 for the first byte and (576 + 384) >> 4 = 60 for the
    // third. The fourth byte becomes 0 even though both inputs hold 7.
    plain.blendConstant(constant, lit, 1, 4);
    EXPECT_EQ((16 * 12 + 32 * 4) >> 4, constant[0]);
    EXPECT_EQ((48 * 12 + 96 * 4) >> 4, constant[2]);
    EXPECT_EQ(0, constant[3]);
}

} // namespace
