/*
 * Checks FCBit, a bit array stored in whole four-byte words with bit 0 at the top of the first
 * byte, and FCVector, which grows in fixed steps. FCBit indices are checked against the count and
 * fail with OutOfBoundException. Its text form is the bit count followed by each storage byte, and
 * fromText reads it back. FCVector::at grows the storage to cover a non-negative index and fails
 * with NotEnoughMemoryException when that growth cannot be had.
 */
#include "foundation/Diagnostic.h"
#include "foundation/FCBit.h"
#include "foundation/FCString.h"
#include "foundation/FCVector.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(BitTest, StorageIsWholeWords) {
    const struct {
        int bits;
        int bytes;
    } cases[] = {{100, 16}, {32, 4}, {33, 8}, {1, 4}, {0, 4}, {-7, 4}, {64, 8}, {224, 28}};
    for (const auto& c : cases) {
        FCBit bits(c.bits);
        EXPECT_EQ(bits.byteLength(), c.bytes) << c.bits;
    }
    // A default array holds one bit.
    EXPECT_EQ(FCBit().count(), 1);
}

TEST(BitTest, MostSignificantBitFirst) {
    FCBit bits(32);
    bits.set(0);
    // Bit 0 is 0x80 of byte 0, and bit 9 is the second-highest bit, 0x40, of byte 1.
    EXPECT_EQ(bits.bytes()[0], 0x80);
    bits.set(9);
    EXPECT_EQ(bits.bytes()[1], 0x40);
    EXPECT_TRUE(bits.test(9));
    bits.reset(9);
    EXPECT_FALSE(bits.test(9));
    EXPECT_TRUE(bits.test(0));
    bits.clearAll();
    EXPECT_FALSE(bits.test(0));
}

TEST(BitTest, IndexOutsideThrowsOutOfBound) {
    FCBit bits(32);
    // 32 is one past the last index; -1 fails as well.
    for (int index : {32, 33, -1}) {
        try {
            bits.test(index);
            FAIL() << index;
        } catch (const OutOfBoundException& failure) {
            EXPECT_STREQ(failure.place(), "FCBit");
            EXPECT_STREQ(failure.message(), "添え字が適正な範囲を超えています");
        }
        EXPECT_THROW(bits.set(index), OutOfBoundException);
        EXPECT_THROW(bits.reset(index), OutOfBoundException);
    }
    EXPECT_NO_THROW(bits.set(31));
}

TEST(BitTest, TextFormRoundTrips) {
    FCString text;
    FCBit(32).toText(text);
    // 32 bits give the count and then the four storage bytes, all zero.
    EXPECT_STREQ(text.text(), "32,0,0,0,0");

    FCBit bits(100);
    for (int index : {0, 7, 50, 99}) {
        bits.set(index);
    }
    bits.toText(text);
    FCBit copy;
    // copy starts with one bit; fromText takes the count and the bytes from the text.
    copy.fromText(text);
    ASSERT_EQ(copy.count(), 100);
    ASSERT_EQ(copy.byteLength(), bits.byteLength());
    EXPECT_EQ(std::memcmp(copy.bytes(), bits.bytes(), bits.byteLength()), 0);
}

TEST(BitTest, TextWithoutBitsLeavesArrayAlone) {
    // A count of zero, below zero or none at all leaves the array's size and bits as they were.
    for (const char* input : {"0,255", "-8,255,255", ""}) {
        FCBit bits(8);
        bits.set(1);
        FCString text(input);
        bits.fromText(text);
        EXPECT_EQ(bits.count(), 8) << input;
        EXPECT_TRUE(bits.test(1)) << input;
    }
    // Fewer bytes than the storage: the rest stays clear.
    FCBit bits;
    FCString text("16,255");
    // 16 bits fit in one word; the single given byte fills byte 0 and the others stay zero.
    bits.fromText(text);
    EXPECT_EQ(bits.count(), 16);
    EXPECT_EQ(bits.bytes()[0], 255);
    EXPECT_EQ(bits.bytes()[1], 0);
}

TEST(VectorTest, GrowsByStepsKeepingElements) {
    FCVector<int> vector(16);
    EXPECT_EQ(vector.capacity(), 0);
    // Capacity starts at 0, and at() grows it to the next multiple of the step that covers the
    // index: index 3 gives 16.
    vector.at(3) = 33;
    EXPECT_EQ(vector.capacity(), 16);
    // Index 40 needs 41 slots, rounded up to three steps, 48; earlier elements are kept and new
    // ones are zero.
    vector.at(40) = 40;
    EXPECT_EQ(vector.capacity(), 48);
    EXPECT_EQ(vector.at(3), 33);
    EXPECT_EQ(vector.at(41), 0);
    // Indexing within the capacity leaves it unchanged.
    vector[15] = 15;
    EXPECT_EQ(vector.capacity(), 48);
    // A step of 0 is taken as 1.
    EXPECT_EQ(FCVector<int>(0).step(), 1);
}

TEST(VectorTest, BadIndicesThrow) {
    FCVector<int> vector(16);
    EXPECT_THROW(vector.at(-1), OutOfBoundException);
    try {
        // Covering index 0x7FFFFFFF in steps of 0x40000000 cannot be allocated, and the failure
        // names the place "FCVector - increase".
        FCVector<int>(0x40000000).at(0x7FFFFFFF);
        FAIL();
    } catch (const NotEnoughMemoryException& failure) {
        EXPECT_STREQ(failure.place(), "FCVector - increase");
    }
}

} // namespace
