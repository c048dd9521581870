// Copies and blends between surfaces: the arithmetic, keys, alpha planes,
// clipping and copies inside one surface.
#include "foundation/FCRect.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/UxPalette.h"
#include "tests/surface/SurfacePixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(CopyTo, NegativeTargetDrawsTheClippedColumns) {
    FCVSurface source(30, 1, -1), target(40, 1, 0);
    for (int x = 0; x < 30; ++x) {
        source.row(0)[x] = BYTE(x + 1);
    }
    // Placed at x = -10, the first ten source columns fall off the target: target column t shows
    // source column t + 10, value t + 11, for t up to 19, and column 20 keeps its 0.
    EXPECT_TRUE(source.copyTo(target, -10, 0, 0, 0, 30, 1));
    EXPECT_EQ(11, target.pixel(0, 0)); // source column 10
    EXPECT_EQ(30, target.pixel(19, 0));
    EXPECT_EQ(0, target.pixel(20, 0));
    // A target x equal to the target's width leaves nothing to draw, and copyTo reports that by
    // returning false.
    EXPECT_FALSE(source.copyTo(target, 40, 0, 0, 0, 30, 1)); // beyond the target
}

TEST(CopyTo, ColourKeySkipsTheKeyIndex) {
    FCVSurface source(3, 1, -1), target(3, 1, 9);
    const BYTE row[3] = {5, 1, 5};
    std::memcpy(source.row(0), row, 3);
    // The key is the top-left pixel's index, 5, so both 5s are skipped and the target's 9 shows
    // through; with kNoKey every pixel is copied.
    source.copyTo(target, 0, 0, 0, 0, 3, 1, FCVSurface::kTopLeftKey);
    EXPECT_EQ((std::vector<int>{9, 1, 9}), pixelsOf(target));
    source.copyTo(target, 0, 0, 0, 0, 3, 1, FCVSurface::kNoKey);
    EXPECT_EQ((std::vector<int>{5, 1, 5}), pixelsOf(target));
}

TEST(CopyTo, AlphaPlaneTravelsUnlessKept) {
    FCVSurface source(2, 1, 3), target(2, 1, 0);
    source.createAlpha(FCVSurface::kNoKey, false, 11);
    target.createAlpha(FCVSurface::kNoKey, false, 2);
    // The keep flag is set on the source, yet it decides the target's plane: with true the target
    // still reads 2, with false the copy brings the source's 11.
    source.setKeepAlpha(true);
    source.copyTo(target, 0, 0, 0, 0, 2, 1);
    EXPECT_EQ(2, target.alpha()->pixel(1, 0));
    source.setKeepAlpha(false);
    source.copyTo(target, 0, 0, 0, 0, 2, 1);
    EXPECT_EQ(11, target.alpha()->pixel(1, 0));
}

// Inside one surface a copy reads the source before overwriting it: the
// result equals a copy through a separate surface.
TEST(CopyTo, OverlappingCopiesInsideOneSurface) {
    struct Shift {
        int dx, dy;
    };
    // Shifts in both directions on both axes make the copy run into pixels it has not yet read
    // whichever way it walks, so reading before writing is tested for each order.
    for (Shift shift : {Shift{3, 2}, Shift{-3, -2}, Shift{5, 0}, Shift{-5, 0}, Shift{0, 4}}) {
        FCVSurface indexed(24, 12, -1), expected(24, 12, -1), staging(24, 12, -1);
        // randomise gets the same arguments for both surfaces, and the comparison relies on them
        // starting alike.
        randomise(indexed, 1, 4);
        randomise(expected, 1, 4);
        // staging holds an untouched copy of expected, so the reference copy reads only pixels the
        // write cannot change.
        expected.copyTo(staging, 0, 0, 0, 0, 24, 12);
        staging.copyTo(expected, 4 + shift.dx, 2 + shift.dy, 4, 2, 16, 8, 1);
        indexed.copyTo(indexed, 4 + shift.dx, 2 + shift.dy, 4, 2, 16, 8, 1);
        EXPECT_EQ(pixelsOf(expected), pixelsOf(indexed)) << shift.dx << "," << shift.dy;

        FCVSurface24 colour(24, 12), reference(24, 12), copy(24, 12);
        randomise(colour, 2);
        randomise(reference, 2);
        reference.copyTo(copy, 0, 0, 0, 0, 24, 12);
        // Level 5 of 16 mixes source and target, so a blend that read already written pixels would
        // differ from this reference.
        copy.blendTo(reference, 4 + shift.dx, 2 + shift.dy, 4, 2, 16, 8, 5);
        colour.blendTo(colour, 4 + shift.dx, 2 + shift.dy, 4, 2, 16, 8, 5);
        EXPECT_EQ(pixelsOf(reference), pixelsOf(colour)) << shift.dx << "," << shift.dy;
    }
}

TEST(CopyTo24, ExpandsThePaletteAndBlendsLevels) {
    FCVSurface source(2, 1, 1);
    source.setColor(1, 160, 80, 32);
    FCVSurface24 target(2, 1);
    target.fill(RGB(0, 16, 48));
    // Byte 3 is the fourth byte of the first pixel; the copy must leave it 0 whatever it held.
    target.row(0)[3] = 77;
    EXPECT_TRUE(source.copyTo24(target, 0, 0, 0, 0, 2, 1));
    // The source pixels hold index 1, so the copy writes palette entry 1.
    EXPECT_EQ(RGB(160, 80, 32), target.pixel(0, 0));
    EXPECT_EQ(0, target.row(0)[3]);

    target.fill(RGB(0, 16, 48));
    source.blendTo24(target, 0, 0, 0, 0, 1, 1, 8); // (t * 8 + p * 8) / 16
    // Red (0 + 160) / 2 = 80, green (16 + 80) / 2 = 48, blue (48 + 32) / 2 = 40.
    EXPECT_EQ(RGB(80, 48, 40), target.pixel(0, 0));

    // With an alpha plane of levels: d = (level * alpha) >> 4.
    target.fill(RGB(0, 16, 48));
    source.createAlpha(FCVSurface::kNoKey, false, 8);
    source.blendTo24(target, 0, 0, 0, 0, 1, 1, 16);
    // Level 16 with alpha 8 gives d = (16 * 8) >> 4 = 8, the same half mix as the constant level 8
    // above.
    EXPECT_EQ(RGB(80, 48, 40), target.pixel(0, 0));
    target.fill(RGB(0, 16, 48));
    source.blendTo24(target, 0, 0, 0, 0, 1, 1, 8); // d = 4
    // At d = 4 the target keeps 12 sixteenths: red 160 * 4 / 16 = 40, green (16 * 12 + 80 * 4) /
    // 16 = 32, blue (48 * 12 + 32 * 4) / 16 = 44.
    EXPECT_EQ(RGB(40, 32, 44), target.pixel(0, 0));
    // Level 0 draws nothing and the call returns false.
    EXPECT_FALSE(source.blendTo24(target, 0, 0, 0, 0, 1, 1, 0));
}

TEST(CopyAlphaTo, LevelsBecomeBytes) {
    FCVSurface source(2, 1, 0);
    source.createAlpha(FCVSurface::kNoKey, false, 16);
    source.alpha()->row(0)[1] = 7;
    FCVSurface24 target(2, 1);
    // Levels become bytes on the way: level 16 is 255 and level 7 is 7 * 16 = 112.
    source.copyAlphaTo(target);
    ASSERT_NE(nullptr, target.validAlpha());
    EXPECT_EQ(255, target.alpha()->pixel(0, 0));
    EXPECT_EQ(112, target.alpha()->pixel(1, 0));

    FCVSurface levels(3, 1, -1);
    const BYTE bytes[3] = {7, 8, 255};
    std::memcpy(levels.row(0), bytes, 3);
    // Bytes round to the nearest level, as in the byteToLevel table below: 7 goes to 0, 8 to 1,
    // 255 to 16.
    levels.bytesToLevels();
    EXPECT_EQ((std::vector<int>{0, 1, 16}), pixelsOf(levels));
    levels.levelsToBytes();
    // On the way back the 7 is lost as 0, the 8 returns as 16, and level 16 becomes 255 rather
    // than 256.
    EXPECT_EQ((std::vector<int>{0, 16, 255}), pixelsOf(levels));
}

TEST(BlendTo, ConstantLevels) {
    FCVSurface24 source(1, 1), target(1, 1);
    source.setPixel(0, 0, RGB(160, 80, 32));
    target.setPixel(0, 0, RGB(0, 16, 48));
    // Level 0 draws nothing: the call returns false and the target is unchanged.
    EXPECT_FALSE(source.blendTo(target, 0, 0, 0, 0, 1, 1, 0));
    EXPECT_EQ(RGB(0, 16, 48), target.pixel(0, 0));
    source.blendTo(target, 0, 0, 0, 0, 1, 1, 4); // (t * 12 + s * 4) >> 4
    // Red 160 * 4 >> 4 = 40, green (16 * 12 + 80 * 4) >> 4 = 32, blue (48 * 12 + 32 * 4) >> 4 =
    // 44.
    EXPECT_EQ(RGB(40, 32, 44), target.pixel(0, 0));
    source.blendTo(target, 0, 0, 0, 0, 1, 1, 99); // clamped to 16: a copy
    EXPECT_EQ(RGB(160, 80, 32), target.pixel(0, 0));
}

TEST(BlendTo, AlphaPlaneAndMask) {
    FCVSurface24 source(1, 1), target(1, 1);
    source.setPixel(0, 0, RGB(200, 100, 0));
    source.createAlpha(128);
    target.setPixel(0, 0, RGB(10, 20, 30));
    source.blendTo(target, 0, 0, 0, 0, 1, 1, 16);
    // Alpha 128 weighs the source by 129 and the target by 256 - 129 = 127; red becomes (1270 +
    // 25800) / 256 = 105.
    EXPECT_EQ(RGB((10 * 127 + 200 * 129) / 256, (20 * 127 + 100 * 129) / 256, 30 * 127 / 256),
              target.pixel(0, 0));

    // Mask and source alpha: k = ((m + 1) * (o + 1) * a) >> 16 = 64 at
    // m = 127, o = 255, a = 128.
    FCVSurface mask(1, 1, 127);
    target.setPixel(0, 0, RGB(10, 20, 30));
    // The result weighs the source by 64 and the target by 256 - 64 = 192 in each channel.
    source.blendTo(target, &mask, 0, 0, 0, 0, 1, 1, 16);
    EXPECT_EQ(RGB((10 * 192 + 200 * 64) >> 8, (20 * 192 + 100 * 64) >> 8, (30 * 192) >> 8),
              target.pixel(0, 0));

    // A mask without source alpha is the alpha: 127 at opacity 128 gives
    // (127 * 129) >> 8 = 63.
    source.releaseAlpha();
    target.setPixel(0, 0, RGB(10, 20, 30));
    // Level 8 is byte 128 in the level table, the opacity named above, and the expected weights
    // are again 64 and 192.
    source.blendTo(target, &mask, 0, 0, 0, 0, 1, 1, 8);
    EXPECT_EQ(RGB((10 * 192 + 200 * 64) >> 8, (20 * 192 + 100 * 64) >> 8, (30 * 192) >> 8),
              target.pixel(0, 0));
}

TEST(CopyTo24Bit, WithAlphaBlendsAtFullOpacity) {
    FCVSurface24 source(2, 1), target(2, 1);
    source.fill(RGB(255, 255, 255));
    source.createAlpha(0);
    source.alpha()->row(0)[1] = 255;
    target.fill(RGB(1, 2, 3));
    // With the last argument true the source alpha decides each pixel: alpha 0 leaves the target's
    // (1, 2, 3), and alpha 255 puts the full white.
    source.copyTo(target, 0, 0, 0, 0, 2, 1, true);
    EXPECT_EQ(RGB(1, 2, 3), target.pixel(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), target.pixel(1, 0));
    source.copyTo(target, 0, 0, 0, 0, 2, 1);
    // Without it the alpha plane is passed over, and the alpha-0 pixel is copied white as well.
    EXPECT_EQ(RGB(255, 255, 255), target.pixel(0, 0));
}

TEST(Mirror, FlipsAndMirroredCopies) {
    FCVSurface24 colour(3, 2);
    for (int i = 0; i < 6; ++i) {
        colour.setPixel(i % 3, i / 3, COLORREF(i));
    }
    // Mode 2 reverses each row, mode 1 below reverses the order of the rows, and mode 3 does both,
    // as the expected orders show.
    colour.flip(2);
    EXPECT_EQ((std::vector<COLORREF>{2, 1, 0, 5, 4, 3}), pixelsOf(colour));
    colour.flip(1, 0, 0, 2, 0); // two columns, rows to the edge
    // Columns 0-1, holding 2 1 over 5 4, swap rows to give 5 4 over 2 1, while column 2 keeps 0
    // and 3.
    EXPECT_EQ((std::vector<COLORREF>{5, 4, 0, 2, 1, 3}), pixelsOf(colour));
    colour.flip(3, -5, -5, 100, 100); // clipped to the surface
    // The rectangle shrinks to the 3 x 2 surface, so the whole picture turns half a circle: its
    // six values appear in reverse order.
    EXPECT_EQ((std::vector<COLORREF>{3, 1, 2, 0, 4, 5}), pixelsOf(colour));

    FCVSurface source(3, 2, -1), target(3, 2, 0);
    for (int i = 0; i < 6; ++i) {
        source.row(i / 3)[i % 3] = BYTE(i);
    }
    source.copyMirrored(1, target, 0, 0, 0, 0, 3, 2);
    EXPECT_EQ((std::vector<int>{3, 4, 5, 0, 1, 2}), pixelsOf(target));
    // Clipped first, then mirrored: the columns that remain change places.
    source.copyMirrored(3, target, 1, 0, 0, 0, 3, 2); // cut at the right edge
    // At x = 1 only source columns 0-1 fit; turned both ways they give 4 3 over 1 0 at target
    // columns 1-2, and column 0 keeps 3 and 0.
    EXPECT_EQ((std::vector<int>{3, 4, 3, 0, 1, 0}), pixelsOf(target));
    source.copyMirrored(2, target, -1, 0, 0, 0, 3, 1); // cut at the left edge
    // At x = -1 source column 0 is cut; columns 1-2 of row 0 mirrored give 2 1, and target column
    // 2 and row 1 keep their values.
    EXPECT_EQ((std::vector<int>{2, 1, 3, 0, 1, 0}), pixelsOf(target));
    source.copyMirrored(2, source, 0, 0, 0, 0, 3, 2); // inside one surface
    // Each row of the source reverses in place, with no pixel read after it was overwritten.
    EXPECT_EQ((std::vector<int>{2, 1, 0, 5, 4, 3}), pixelsOf(source));
}

TEST(Stretch, ZeroSizesAndClipping) {
    FCVSurface24 source(4, 4), target(4, 4);
    randomise(source, 3);
    // Each of these calls has a zero width or height on one side and returns false.
    EXPECT_FALSE(source.stretchTo24(target, 0, 0, 0, 4, 0, 0, 4, 4, 3));
    EXPECT_FALSE(source.stretchTo24(target, 0, 0, 4, 4, 0, 0, 0, 0, 3));
    FCVSurface indexed(4, 4, 1);
    EXPECT_FALSE(indexed.stretchTo(indexed, 0, 0, 0, 0, 0, 0, 4, 4, 1));
    EXPECT_FALSE(source.scaleBilinear(target, 0, 0, 0, 0, 0, 0, 4, 4));
    EXPECT_FALSE(source.scaleLanczos(target, 0, 0, 4, 4, 0, 0, 0, 4));

    // Twice the size, far beyond the target: only what fits is drawn.
    target.fill(0);
    EXPECT_TRUE(source.stretchTo24(target, -2, -2, 8, 8, 0, 0, 4, 4, 1));
    // Target (x, y) lies at (x + 2, y + 2) of the doubled picture, which is source ((x + 2) / 2,
    // (y + 2) / 2): (0, 0) reads (1, 1) and (3, 3) reads (2, 2).
    EXPECT_EQ(source.pixel(1, 1), target.pixel(0, 0));
    EXPECT_EQ(source.pixel(2, 2), target.pixel(3, 3));

    // A source rectangle reaching outside the source reads only inside.
    target.fill(0);
    EXPECT_TRUE(source.stretchTo24(target, 0, 0, 4, 4, 2, 2, 4, 4, 1));
    // Only source (2, 2)-(3, 3) exists, copied 1:1 to target (0, 0)-(1, 1); target (2, 2) would
    // need source (4, 4) and stays 0.
    EXPECT_EQ(source.pixel(3, 3), target.pixel(1, 1));
    EXPECT_EQ(0u, target.pixel(2, 2));
}

TEST(CopyScaled, IntegerZoom) {
    FCVSurface source(3, 1, -1), target(8, 2, 0);
    const BYTE row[3] = {1, 2, 3};
    std::memcpy(source.row(0), row, 3);
    source.copyScaled(target, 0, 0, 0, 0, 3, 1, 3, 2); // cut at 8 columns
    // Factors 3 and 2 repeat each pixel three times across and each row twice; the ninth column is
    // cut, so the last 3 shows only twice.
    EXPECT_EQ((std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 1, 1, 1, 2, 2, 2, 3, 3}), pixelsOf(target));
    target.fill(0);
    source.copyScaled(target, 0, 0, 0, 0, 3, 1, -2, 0); // every second pixel
    std::vector<int> zoomed = pixelsOf(target);
    zoomed.resize(8);
    // Source columns 0 and 2 give 1 and 3; only the first row is compared.
    EXPECT_EQ((std::vector<int>{1, 3, 0, 0, 0, 0, 0, 0}), zoomed);
}

TEST(Effects, TintAndThreshold) {
    FCVSurface24 colour(2, 1);
    colour.setPixel(0, 0, RGB(100, 150, 200));
    colour.setPixel(1, 0, 0);
    colour.effect(4, 255, 255, 255, 0, 0); // the grey luminance
    // Weights 59, 30 and 11 on green, red and blue: (8850 + 3000 + 2200) / 100 = 140.
    int l = (59 * 150 + 30 * 100 + 11 * 200) / 100;
    EXPECT_EQ(RGB(l, l, l), colour.pixel(0, 0));
    colour.effect(4, 255, 0, 128, 0, 0);
    // The pixel is grey 140 by now, so its luminance is 140 again, scaled per channel: 140, 0 and
    // 128 * 140 / 255 = 70.
    EXPECT_EQ(RGB(255 * l / 255, 0, 128 * l / 255), colour.pixel(0, 0));
    colour.effect(16, 0, 0, RGB(255, 255, 255), 0, 0);
    // Mode 16 sets the grey pixel to the given white, while the black pixel 1 stays 0.
    EXPECT_EQ(RGB(255, 255, 255), colour.pixel(0, 0));
    EXPECT_EQ(0u, colour.pixel(1, 0));
}

TEST(ReduceTo, ColoursTakeTheNearestEntry) {
    FCVSurface24 colour(2, 1);
    colour.setPixel(0, 0, RGB(250, 5, 5));
    colour.setPixel(1, 0, RGB(100, 100, 101));
    FCVSurface target(2, 1, 0);
    target.greyPalette(true);
    colour.reduceTo(target, 0, 0, -1, -1);
    EXPECT_EQ(249, target.pixel(0, 0)); // static red
    // The near-grey (100, 100, 101) takes index 100.
    EXPECT_EQ(100, target.pixel(1, 0));
}

} // namespace

namespace {

TEST(StretchTo24, AlphaLevelsBecomeBytesOnlyWhereDrawn) {
    FCVSurface source(2, 2, 1);
    source.createAlpha(FCVSurface::kNoKey, false, 8);
    FCVSurface24 target(4, 4);
    target.createAlpha(200);
    // Without flag 0x80 an alpha plane of levels stays behind.
    source.stretchTo24(target, 0, 0, 4, 4, 0, 0, 2, 2, 2);
    // Flag 2 alone leaves the target's alpha plane at 200.
    EXPECT_EQ(200, target.alpha()->pixel(0, 0));
    // Twice the size at (2, 2): only the top-left source pixel fits.
    EXPECT_TRUE(source.stretchTo24(target, 2, 2, 4, 4, 0, 0, 2, 2, 0x83));
    // Level 8 arrives as byte 8 * 16 = 128 only on the four drawn pixels; (1, 1) keeps 200.
    EXPECT_EQ(128, target.alpha()->pixel(3, 3));
    EXPECT_EQ(200, target.alpha()->pixel(1, 1));
    EXPECT_EQ(RGB(1, 1, 1), target.pixel(2, 2));
    EXPECT_EQ(8, source.alpha()->pixel(0, 0)); // the source keeps its levels
}

} // namespace

namespace {

TEST(UxPalette, LevelAndByteTables) {
    for (int level = 0; level < 16; ++level) {
        // Levels 0-15 map to level * 16.
        EXPECT_EQ(level * 16, UxPalette::levelToByte(BYTE(level)));
    }
    // Level 16 gives 255, the top byte, and 17, beyond the levels, gives 0.
    EXPECT_EQ(255, UxPalette::levelToByte(16));
    EXPECT_EQ(0, UxPalette::levelToByte(17));
    const std::pair<int, int> levels[] = {{0, 0},  {7, 0},    {8, 1},    {23, 1},
                                          {24, 2}, {247, 15}, {248, 16}, {255, 16}};
    // Each level covers the 16 byte values centred on level * 16, so the boundaries lie at 8, 24
    // and so on up to 248, and 248-255 round up to 16.
    for (auto [value, level] : levels) {
        EXPECT_EQ(level, UxPalette::byteToLevel(BYTE(value))) << value;
    }
}

} // namespace

namespace {

TEST(CopyTo24, KeysAndByteAlphaPlanes) {
    FCVSurface source(3, 1, -1);
    const BYTE row[3] = {4, 5, 4};
    std::memcpy(source.row(0), row, 3);
    source.setColor(5, 100, 100, 100);
    FCVSurface24 target(3, 1);
    target.fill(RGB(1, 1, 1));
    // Top-left index 4 is the key: both 4s are skipped, and only index 5 writes (100, 100, 100).
    source.copyTo24(target, 0, 0, 0, 0, 3, 1, FCVSurface::kTopLeftKey);
    EXPECT_EQ((std::vector<COLORREF>{RGB(1, 1, 1), RGB(100, 100, 100), RGB(1, 1, 1)}),
              pixelsOf(target));

    // A plane of bytes is read as levels: 128 is level 8.
    source.createAlpha(FCVSurface::kNoKey, true, 128);
    target.fill(RGB(0, 0, 0));
    // With 4 passed last, the outer pixels of index 4 stay black; index 5 at byte 128, which is
    // level 8, gives 100 * 8 / 16 = 50.
    source.blendTo24(target, 0, 0, 0, 0, 3, 1, 16, 4);
    EXPECT_EQ((std::vector<COLORREF>{0, RGB(50, 50, 50), 0}), pixelsOf(target));
    source.enableAlpha(false); // a disabled plane is not used
    source.blendTo24(target, 0, 0, 0, 0, 3, 1, 16, 4);
    // Without the plane, level 16 copies index 5's full 100 over the 50.
    EXPECT_EQ(RGB(100, 100, 100), target.pixel(1, 0));
}

} // namespace

namespace {

TEST(Tile, RepeatsFromTheAreaCorner) {
    FCVSurface tile(2, 1, -1);
    tile.row(0)[0] = 1;
    tile.row(0)[1] = 2;
    FCVSurface target(5, 2, 0);
    FCRect area(-3, 0, 4, 1);
    tile.tile(target, &area, false);
    // Tiling starts at x = -3, so target columns 0-3 get tile columns 1 0 1 0; the area ends at x
    // = 4 and row 0, leaving column 4 and row 1 at 0.
    EXPECT_EQ((std::vector<int>{2, 1, 2, 1, 0, 0, 0, 0, 0, 0}), pixelsOf(target));

    // A huge area costs only what meets the target.
    FCVSurface24 dot(1, 1), picture(3, 3);
    dot.setPixel(0, 0, RGB(9, 9, 9));
    FCRect everything(-0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0);
    dot.tile(picture, &everything);
    // All nine pixels take the dot's colour.
    EXPECT_EQ(std::vector<COLORREF>(9, RGB(9, 9, 9)), pixelsOf(picture));
}

} // namespace

namespace {

// Masks over the source limit each pixel's level; masks over the target
// (a group's mask) blend the result with the target.
TEST(MaskedBlends, SourceAndScreenMasks) {
    FCVSurface source(3, 1, 1);
    source.setColor(1, 160, 80, 32);
    FCVSurface mask(3, 1, -1);
    const BYTE limits[3] = {127, 255, 0};
    std::memcpy(mask.row(0), limits, 3);
    FCVSurface24 target(4, 1);
    target.fill(RGB(0, 16, 48));
    // The mask lines up with the source pixel for pixel; the fourth target pixel lies beyond the
    // 3-pixel source and keeps (0, 16, 48).
    EXPECT_TRUE(source.blendTo24(target, &mask, nullptr, 0, 0, 0, 0, 3, 1, 16, FCVSurface::kNoKey));
    // Level (16 * 128) >> 8 = 8, then 16, then 0.
    EXPECT_EQ(
        (std::vector<COLORREF>{RGB(80, 48, 40), RGB(160, 80, 32), RGB(0, 16, 48), RGB(0, 16, 48)}),
        pixelsOf(target));

    // Screen mask 255 keeps the blend, 0 keeps the target, 128 mixes
    // (t * 127 + b * 129) >> 8; it lies over the target at (1, 0).
    FCVSurface screen(4, 1, -1);
    const BYTE weights[4] = {0, 255, 0, 128};
    std::memcpy(screen.row(0), weights, 4);
    target.fill(RGB(0, 16, 48));
    // Drawn at x = 1, the source covers target columns 1-3, under screen weights 255, 0 and 128;
    // column 0 is outside the copy and keeps the target.
    EXPECT_TRUE(
        source.blendTo24(target, nullptr, &screen, 1, 0, 0, 0, 3, 1, 16, FCVSurface::kNoKey));
    EXPECT_EQ((std::vector<COLORREF>{
                  RGB(0, 16, 48), RGB(160, 80, 32), RGB(0, 16, 48),
                  RGB((160 * 129) >> 8, (16 * 127 + 80 * 129) >> 8, (48 * 127 + 32 * 129) >> 8)}),
              pixelsOf(target));

    FCVSurface24 colour(2, 1);
    colour.fill(RGB(160, 80, 32));
    target.fill(RGB(0, 16, 48));
    // The two pixels at x = 2 meet screen weights 0 and 128: column 2 keeps the target, and column
    // 3 mixes as in the 8-bit case.
    EXPECT_TRUE(colour.blendTo(target, nullptr, &screen, 2, 0, 0, 0, 2, 1, 16));
    EXPECT_EQ(RGB(0, 16, 48), target.pixel(2, 0));
    EXPECT_EQ(RGB((160 * 129) >> 8, (16 * 127 + 80 * 129) >> 8, (48 * 127 + 32 * 129) >> 8),
              target.pixel(3, 0));
}

} // namespace
