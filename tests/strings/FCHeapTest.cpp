/*
 * Tests FCHeap's malloc, mrealloc, size and free. The zero flag fills only bytes that are new to a
 * block. A failed allocation returns null unless HEAP_GENERATE_EXCEPTIONS asks for a
 * NotEnoughMemoryException whose place names the call that failed.
 */
#include "foundation/FCHeap.h"
#include "foundation/Diagnostic.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FCHeap, ZeroesNewBytesOnRequest) {
    auto* p = static_cast<unsigned char*>(FCHeap::malloc(64, HEAP_ZERO_MEMORY));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(FCHeap::size(p), 64u);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(p[i], 0);
    }
    std::memset(p, 0xAB, 64);
    // Shrinking to 16 keeps bytes 0..15 as 0xAB. Growing to 4096 with the zero flag must keep
    // p[15] and zero bytes 16..4095.
    p = static_cast<unsigned char*>(FCHeap::mrealloc(p, 16, 0));
    p = static_cast<unsigned char*>(FCHeap::mrealloc(p, 4096, HEAP_ZERO_MEMORY));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[15], 0xAB);
    for (int i = 16; i < 4096; ++i) {
        ASSERT_EQ(p[i], 0) << i;
    }
    EXPECT_TRUE(FCHeap::free(p));
    // free reports false for a null pointer.
    EXPECT_FALSE(FCHeap::free(nullptr));
}

TEST(FCHeap, FailureThrowsOnlyWhenAsked) {
    // A size this close to SIZE_MAX cannot be satisfied, so every request below fails.
    size_t huge = size_t(-1) - 8;
    EXPECT_EQ(FCHeap::malloc(huge, 0), nullptr);
    try {
        FCHeap::malloc(huge, HEAP_GENERATE_EXCEPTIONS | HEAP_ZERO_MEMORY);
        ADD_FAILURE();
    } catch (NotEnoughMemoryException& e) {
        EXPECT_STREQ(e.place(), "FCHeap - malloc");
        EXPECT_STREQ(e.message(), "メモリが足りません！");
    }
    void* p = FCHeap::malloc(8);
    EXPECT_EQ(FCHeap::mrealloc(p, huge, 0), nullptr);
    try {
        FCHeap::mrealloc(p, huge, HEAP_GENERATE_EXCEPTIONS);
        ADD_FAILURE();
    } catch (NotEnoughMemoryException& e) {
        EXPECT_STREQ(e.place(), "FCHeap - mrealloc");
    }
    EXPECT_TRUE(FCHeap::free(p));
}
