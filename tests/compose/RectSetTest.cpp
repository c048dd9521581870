// The dirty set: rectangles that share a pixel merge, touching ones do not;
// everything is clipped to the limit, and covering it collapses the set.
#include "compose/FCRectSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<FCRect> rectsOf(FCRectSet& set) {
    FCAutoLock guard(set.lock());
    std::vector<FCRect> all;
    for (const FCRect* rect : set.rects()) {
        all.push_back(*rect);
    }
    return all;
}

TEST(RectSetTest, TouchingRectanglesStaySeparateAndOverlapMergesAll) {
    FCRectSet set;
    set.add(FCRect(0, 0, 10, 10));
    set.add(FCRect(10, 0, 20, 10));
    EXPECT_EQ(set.count(), 2);
    set.add(FCRect(5, 5, 15, 15));
    EXPECT_EQ(rectsOf(set), std::vector<FCRect>{FCRect(0, 0, 20, 15)});
    EXPECT_EQ(set.boundingBox(), FCRect(0, 0, 20, 15));
}

TEST(RectSetTest, ClipsToTheLimitAndCollapsesOnceCovered) {
    FCRectSet set;
    set.setLimit(FCRect(0, 0, 100, 80));
    set.add(FCRect(-20, -20, 200, 40));
    EXPECT_EQ(rectsOf(set), std::vector<FCRect>{FCRect(0, 0, 100, 40)});
    EXPECT_FALSE(set.isFull());
    // Outside the limit or empty: nothing.
    set.add(FCRect(100, 0, 120, 10));
    set.add(FCRect(5, 50, 5, 60));
    EXPECT_EQ(set.count(), 1);
    set.add(FCRect(0, 39, 100, 80));
    EXPECT_TRUE(set.isFull());
    EXPECT_EQ(rectsOf(set), std::vector<FCRect>{FCRect(0, 0, 100, 80)});
    set.add(FCRect(1, 1, 2, 2));
    EXPECT_EQ(set.count(), 1);
    set.clear();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(set.box().isEmpty());
    set.add(FCRect(1, 1, 2, 2));
    EXPECT_EQ(set.count(), 1);
}

TEST(RectSetTest, SizesNormaliseAndSetsMerge) {
    FCRectSet set;
    set.add(10, 10, -5, -5);
    EXPECT_EQ(rectsOf(set), std::vector<FCRect>{FCRect(5, 5, 10, 10)});
    FCRectSet other;
    other.add(FCRect(8, 8, 12, 12));
    other.add(FCRect(30, 30, 31, 31));
    set.merge(other);
    EXPECT_EQ(rectsOf(set), (std::vector<FCRect>{FCRect(5, 5, 12, 12), FCRect(30, 30, 31, 31)}));
    EXPECT_EQ(set.box(), FCRect(5, 5, 31, 31));
}

// A chain of rectangles that each meet only the next: the last one added
// joins them all, and no two that remain share a pixel.
TEST(RectSetTest, MergingGrowsUntilNothingOverlaps) {
    FCRectSet set;
    for (int i = 0; i < 5; ++i) {
        set.add(FCRect(i * 10, i * 10, i * 10 + 8, i * 10 + 8));
    }
    EXPECT_EQ(set.count(), 5);
    set.add(FCRect(4, 4, 45, 45));
    EXPECT_EQ(rectsOf(set), std::vector<FCRect>{FCRect(0, 0, 48, 48)});
}

} // namespace
