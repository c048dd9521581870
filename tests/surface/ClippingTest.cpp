#include "surface/UxAxisMap.h"
#include "surface/UxBlitArea.h"

#include <gtest/gtest.h>

namespace {

struct ClipCase {
    UxBlitArea in;
    bool drawn;
    UxBlitArea out;
};

TEST(UxBlitArea, ClipsToBothSurfaces) {
    // Target 100 x 50, source 40 x 30.
    const ClipCase cases[] = {
        {{-10, 0, 0, 0, 30, 10}, true, {0, 0, 10, 0, 20, 10}},    // columns 10-29 at 0-19
        {{100, 0, 0, 0, 10, 10}, false, {}},                      // beyond the target
        {{0, 0, 40, 0, 10, 10}, false, {}},                       // beyond the source
        {{5, 5, -3, -4, 20, 20}, true, {8, 9, 0, 0, 17, 16}},     // negative source
        {{-5, -5, -8, -2, 20, 20}, true, {3, 0, 0, 3, 12, 15}},   // both negative
        {{90, 45, 35, 25, 20, 20}, true, {90, 45, 35, 25, 5, 5}}, // cut at both far edges
        {{0, 0, 0, 0, 0, 10}, false, {}},                         // zero width
        {{0, 0, 0, 0, 10, -1}, false, {}},                        // negative height
    };
    for (const ClipCase& c : cases) {
        UxBlitArea area = c.in;
        ASSERT_EQ(c.drawn, area.clip(100, 50, 40, 30))
            << c.in.dx << "," << c.in.dy << " " << c.in.sx << "," << c.in.sy;
        if (c.drawn) {
            EXPECT_EQ(c.out.dx, area.dx);
            EXPECT_EQ(c.out.dy, area.dy);
            EXPECT_EQ(c.out.sx, area.sx);
            EXPECT_EQ(c.out.sy, area.sy);
            EXPECT_EQ(c.out.w, area.w);
            EXPECT_EQ(c.out.h, area.h);
        }
    }
}

TEST(UxAxisMap, StretchUsesTwelveFractionBits) {
    UxAxisMap map;
    // 3 source columns onto 7: step 3 * 4096 / 7 = 1755.
    ASSERT_TRUE(map.stretch(0, 7, 100, 0, 3, 3));
    const int expected[7] = {0, 0, 0, 1, 1, 2, 2};
    ASSERT_EQ(7, map.count());
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(expected[j], map.source(j)) << j;
    }
}

TEST(UxAxisMap, KeepsOnlyPositionsInsideBothSurfaces) {
    UxAxisMap map;
    EXPECT_FALSE(map.stretch(0, 0, 10, 0, 5, 5)); // zero-size target
    EXPECT_FALSE(map.stretch(0, 5, 10, 0, 0, 5)); // zero-size source
    ASSERT_TRUE(map.stretch(0, 8, 4, -2, 8, 5));  // 1:1 from a source that starts outside
    EXPECT_EQ(2, map.first());
    EXPECT_EQ(2, map.count());
    EXPECT_EQ(0, map.source(0));
    ASSERT_TRUE(map.mirror(0, 0, 4, 10, 3, true)); // source 3 2 1 0: 3 is outside
    EXPECT_EQ(1, map.first());
    EXPECT_EQ(3, map.count());
    EXPECT_EQ(2, map.source(0));
}

} // namespace
