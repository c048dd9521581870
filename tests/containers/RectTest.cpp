/*
 * Tests FCRect, held as left, top, right and bottom but written as text in the order left, top,
 * width, height. It also covers its edge arithmetic, intersection and union, and binary records of
 * FCRect and FCPoint written to and read from an FCFile over memory. Reads that find no data, or
 * no file attached, leave the values untouched. FCSize and FCRange are checked as plain pairs.
 */
#include "foundation/FCFile.h"
#include "foundation/FCPoint.h"
#include "foundation/FCRange.h"
#include "foundation/FCRect.h"
#include "foundation/FCSize.h"
#include "foundation/FCString.h"
#include "foundation/UxMemFile.h"

#include <gtest/gtest.h>

namespace {

TEST(RectTest, TextFormIsLeftTopWidthHeight) {
    FCString text("10,20,30,40");
    FCRect rect;
    rect.fromText(text, ",");
    // Width 30 and height 40 become right 40 and bottom 60.
    EXPECT_EQ(rect, FCRect(10, 20, 40, 60));

    FCString out;
    // The separator passed to toText goes between the numbers as given.
    rect.toText(out, ", ");
    EXPECT_STREQ(out.text(), "10, 20, 30, 40");

    FCString shortText("5 6");
    rect.fromText(shortText, " ");
    // A missing width and height count as zero, so right and bottom equal left and top.
    EXPECT_EQ(rect, FCRect(5, 6, 5, 6));
}

TEST(RectTest, EdgesAndNormalizing) {
    FCRect rect(10, 10, 0, 0);
    rect.normalize();
    // normalize swaps edges so that left is at most right and top at most bottom.
    EXPECT_EQ(rect, FCRect(0, 0, 10, 10));
    rect.inflate(5, 5, -20, 0);
    EXPECT_EQ(rect, FCRect(-10, 5, 5, 10));
    rect.offset(10, -5);
    // offset moves both edges of each axis by the same amount, keeping the 15 by 5 size.
    EXPECT_EQ(rect, FCRect(0, 0, 15, 5));
    EXPECT_EQ(rect.width(), 15);
    EXPECT_EQ(rect.height(), 5);

    const FCRect outer(0, 0, 10, 10);
    EXPECT_TRUE(outer.contains(FCRect(0, 0, 10, 10)));
    EXPECT_TRUE(outer.contains(FCRect(2, 2, 3, 3)));
    // contains takes in the edges themselves, but right 11 lies outside.
    EXPECT_FALSE(outer.contains(FCRect(5, 5, 11, 6)));
}

TEST(RectTest, IntersectAndUnite) {
    const struct {
        FCRect a, b, intersection;
        bool overlaps;
        FCRect both;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true, {0, 0, 20, 20}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {}, false, {0, 0, 20, 10}}, // edges touch only
        {{0, 0, 10, 10}, {3, 3, 3, 8}, {}, false, {0, 0, 10, 10}},    // empty other
        {{4, 4, 4, 4}, {1, 2, 3, 4}, {}, false, {1, 2, 3, 4}},        // empty self
    };
    // A failed intersect leaves an empty rect, and touching edges or an empty rect on either side
    // count as no overlap; unite ignores an empty rect on either side and reports true in each of
    // these cases.
    for (const auto& c : cases) {
        FCRect rect = c.a;
        EXPECT_EQ(rect.intersect(c.b), c.overlaps);
        EXPECT_EQ(rect, c.intersection);
        rect = c.a;
        EXPECT_TRUE(rect.unite(c.b));
        EXPECT_EQ(rect, c.both);
    }
    FCRect rect(0, 0, 10, 10);
    // These four numbers are left, top, width and height: (2,3) with 4 by 5 gives right 6 and
    // bottom 8.
    EXPECT_TRUE(rect.intersect(2, 3, 4, 5));
    EXPECT_EQ(rect, FCRect(2, 3, 6, 8));
    // The 1 by 1 rect at (20,20) pushes right and bottom to 21.
    EXPECT_TRUE(rect.unite(20, 20, 1, 1));
    EXPECT_EQ(rect, FCRect(2, 3, 21, 21));
    FCRect empty;
    // Uniting two empty rects reports false and changes nothing.
    EXPECT_FALSE(empty.unite(FCRect(5, 5, 5, 9)));
    EXPECT_EQ(empty, FCRect());
}

TEST(RectTest, RecordsWriteAndReadThroughFiles) {
    FCFile file;
    file.attach(new UxMemFile("geometry"));
    FCRect(1, -2, 3, 40000).write(file);
    FCPoint(-7, 8).write(file);
    // Four rect and two point coordinates take four bytes each, 24 in all, and 40000 comes back
    // intact.
    EXPECT_EQ(file.size(nullptr), 24u);

    // Back to the start before reading.
    file.seek(0, 0);
    FCRect rect;
    rect.read(file);
    EXPECT_EQ(rect, FCRect(1, -2, 3, 40000));
    FCPoint point;
    point.read(file);
    EXPECT_EQ(point, FCPoint(-7, 8));

    // At the end nothing is left to read: the records stay as they were.
    rect.read(file);
    EXPECT_EQ(rect, FCRect(1, -2, 3, 40000));
}

TEST(RectTest, ClosedFileIsLeftAlone) {
    FCFile closed;
    FCRect rect(1, 2, 3, 4);
    // An FCFile with nothing attached raises no error on write or read, and the reads leave the
    // rect and point as they were.
    rect.write(closed);
    rect.read(closed);
    EXPECT_EQ(rect, FCRect(1, 2, 3, 4));
    FCPoint point(5, 6);
    point.read(closed);
    EXPECT_EQ(point, FCPoint(5, 6));
}

TEST(RectTest, SizeAndRange) {
    EXPECT_EQ(FCSize(3, 4).width, 3);
    EXPECT_EQ(FCSize(), FCSize(0, 0));
    FCRange<int> range(2, 9);
    EXPECT_EQ(range.first, 2);
    EXPECT_EQ(range.last, 9);
}

} // namespace
