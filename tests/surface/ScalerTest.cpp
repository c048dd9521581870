// The bilinear and Lanczos-3 scalers.
#include "surface/FCVSurface24.h"
#include "surface/UxLanczosScaler.h"
#include "tests/surface/SurfacePixels.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

TEST(Bilinear, InterpolatesWithEightBitFractions) {
    // Two source pixels over four target pixels step 512 / 4 = 128 per pixel. At 128 the halfway
    // mix gives 200 / 2 = 100, 100 / 2 = 50 and (255 + 55) / 2 = 155, and positions past 256
    // repeat the last pixel.
    FCVSurface24 source(2, 1), target(4, 1);
    source.setPixel(0, 0, RGB(0, 100, 255));
    source.setPixel(1, 0, RGB(200, 0, 55));
    ASSERT_TRUE(source.scaleBilinear(target, 0, 0, 4, 1, 0, 0, 2, 1));
    // Positions 0, 128, 256 and 384 held at 256.
    EXPECT_EQ(RGB(0, 100, 255), target.pixel(0, 0));
    EXPECT_EQ(RGB(100, 50, 155), target.pixel(1, 0));
    EXPECT_EQ(RGB(200, 0, 55), target.pixel(2, 0));
    EXPECT_EQ(RGB(200, 0, 55), target.pixel(3, 0));

    // Two rows over three step by 512 / 3, truncated at each position: 170 and 341, not 2 * 170.
    FCVSurface24 column(1, 2), tall(1, 3);
    column.setPixel(0, 0, RGB(0, 0, 0));
    column.setPixel(0, 1, RGB(90, 90, 90));
    column.scaleBilinear(tall, 0, 0, 1, 3, 0, 0, 1, 2);
    // Rows at 0, 170 and 341 held at 256: (90 * 170) >> 8 = 59.
    EXPECT_EQ(RGB(59, 59, 59), tall.pixel(0, 1));
    EXPECT_EQ(RGB(90, 90, 90), tall.pixel(0, 2));
}

// A scale into a clipped target gives the same pixels as the matching part
// of the whole scale.
TEST(Scalers, ClippedTargetsMatchTheWholePicture) {
    // Shifting the target origin by -7, -11 makes part(x, y) correspond to whole(x + 7, y + 11).
    // The last compared row is 11 + 29 = 40, inside the 50 rows. Widths 16 and 80 cover shrinking
    // and enlarging the 37 columns.
    FCVSurface24 source(37, 23);
    randomise(source, 5);
    for (bool lanczos : {false, true}) {
        for (int dw : {16, 80}) {
            FCVSurface24 whole(dw, 50), part(dw - 10, 30);
            auto scale = [&](FCVSurface24& to, int dx, int dy) {
                return lanczos ? source.scaleLanczos(to, dx, dy, dw, 50, 0, 0, 37, 23)
                               : source.scaleBilinear(to, dx, dy, dw, 50, 0, 0, 37, 23);
            };
            ASSERT_TRUE(scale(whole, 0, 0));
            ASSERT_TRUE(scale(part, -7, -11));
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < dw - 10; ++x) {
                    ASSERT_EQ(whole.pixel(x + 7, y + 11), part.pixel(x, y))
                        << (lanczos ? "lanczos " : "bilinear ") << dw << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(Lanczos, WeightsAreNormalisedAndMerged) {
    // The kernel is 1 at the centre, 0 at distance 3 and, within rounding, 0 at distance 1.
    EXPECT_DOUBLE_EQ(1.0, UxLanczosScaler::weight(0.0));
    EXPECT_DOUBLE_EQ(0.0, UxLanczosScaler::weight(3.0));
    EXPECT_NEAR(0.0, UxLanczosScaler::weight(1.0), 1e-9);
    // Covers enlarging, shrinking, same size and a large enlargement, each at the first, middle
    // and last target index. Every tap list must sum to 16384, stay inside the source and have no
    // two consecutive taps with the same source.
    for (auto [source, target] : {std::pair{10, 25}, {25, 10}, {7, 7}, {3, 100}}) {
        for (int i : {0, target / 2, target - 1}) {
            auto taps = UxLanczosScaler::taps(i, source, target);
            int sum = 0;
            for (std::size_t t = 0; t < taps.size(); ++t) {
                sum += taps[t].weight;
                ASSERT_GE(taps[t].source, 0);
                ASSERT_LT(taps[t].source, source);
                if (t > 0) {
                    ASSERT_NE(taps[t - 1].source, taps[t].source); // merged
                }
            }
            EXPECT_EQ(16384, sum) << source << "->" << target << " at " << i;
        }
    }
    // At the same size, index 3 keeps six taps with the whole 16384 on the third, at source 3, so
    // the other five weights sum to zero.
    auto identity = UxLanczosScaler::taps(3, 7, 7);
    ASSERT_EQ(6u, identity.size());
    EXPECT_EQ(16384, identity[2].weight);
    EXPECT_EQ(3, identity[2].source);
}

TEST(Lanczos, SameSizeCopiesAndFlatColoursStayFlat) {
    FCVSurface24 source(9, 7), target(9, 7);
    randomise(source, 8);
    // An equal-size Lanczos scale must reproduce every pixel exactly. Then a flat colour enlarged
    // to 20 x 15 is checked at an interior pixel.
    ASSERT_TRUE(source.scaleLanczos(target, 0, 0, 9, 7, 0, 0, 9, 7));
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            ASSERT_EQ(source.pixel(x, y), target.pixel(x, y)) << x << "," << y;
        }
    }
    source.fill(RGB(77, 150, 3));
    FCVSurface24 larger(20, 15);
    source.scaleLanczos(larger, 0, 0, 20, 15, 0, 0, 9, 7);
    EXPECT_EQ(RGB(77, 150, 3), larger.pixel(13, 4));
}

} // namespace
