/*
 * Checks two random sources. UxStaticRandom is compared against fixed outputs: its constructor
 * argument counts outputs to throw away, and seed restarts the sequence. FCRandom builds a
 * permutation of 0 to n - 1, which next reads through a cursor until -1; pick, shuffle and rewind
 * must tolerate bad limits and counts. Tests that install a ManualClock put the system clock back
 * with install(nullptr) before asserting, so later tests see real time.
 */
#include "foundation/Diagnostic.h"
#include "foundation/FCRandom.h"
#include "foundation/UxStaticRandom.h"
#include "platform/system/Clock.h"
#include "platform/system/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(StaticRandomTest, OutputsOfThe1998SeedingFor4357) {
    // Discard 0 starts at the default seed, giving the same first value that seed(4357) gives
    // below.
    UxStaticRandom random(0);
    const DWORD first[] = {2867219139u, 1585203162u, 3113124129u, 2953900839u, 2463794868u};
    for (DWORD expected : first) {
        EXPECT_EQ(random.next(), expected);
    }
    // Across the first regeneration of the table.
    for (int i = 5; i < 623; ++i) {
        random.next();
    }
    EXPECT_EQ(random.next(), 589403970u);
    EXPECT_EQ(random.next(), 1044672925u);
    EXPECT_EQ(random.next(), 1965277612u);
    // 373 more calls leave output 1000 as the next one checked.
    for (int i = 626; i < 999; ++i) {
        random.next();
    }
    EXPECT_EQ(random.next(), 1030650439u);
}

TEST(StaticRandomTest, SeedingAndDiscarding) {
    UxStaticRandom reseeded(7);
    // seed restarts the sequence, whatever the discard was at construction.
    reseeded.seed(4357);
    EXPECT_EQ(reseeded.next(), 2867219139u);
    reseeded.seed(1);
    EXPECT_EQ(reseeded.next(), 3556162021u);
    EXPECT_EQ(reseeded.next(), 4012392791u);

    // Discarding 3 at construction matches three explicit next calls on a discard-0 generator.
    UxStaticRandom a(3), b(3), plain(0);
    for (int i = 0; i < 3; ++i) {
        plain.next();
    }
    for (int i = 0; i < 10; ++i) {
        const DWORD value = a.next();
        EXPECT_EQ(value, b.next());
        EXPECT_EQ(value, plain.next());
    }

    // A negative discard throws away (tick count >> 4 & 0xFF) + 1 outputs.
    platform::ManualClock clock(0x35);
    platform::Clock::install(&clock);
    UxStaticRandom ticked(-1);
    platform::Clock::install(nullptr);
    UxStaticRandom reference(4);
    EXPECT_EQ(ticked.next(), reference.next());
}

TEST(StaticRandomTest, BoundedDraws) {
    UxStaticRandom random(0);
    EXPECT_EQ(random.next(0), 0);
    EXPECT_EQ(random.next(-5), 0);
    // Bounds below 1 draw nothing.
    EXPECT_EQ(DWORD(random.next(1000000007)), 2867219139u % 1000000007u);
    for (int i = 0; i < 1000; ++i) {
        const int value = random.next(10);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 10);
    }
}

// Orders read through the cursor up to the −1.
std::vector<int> orderOf(FCRandom& random) {
    std::vector<int> order;
    // next returns -1 once the order is used up, and the loop stops there.
    for (int value = random.next(); value != -1; value = random.next()) {
        order.push_back(value);
    }
    return order;
}

TEST(RandomTest, PermutationsHoldEveryNumberOnce) {
    FCRandom random;
    random.permute(1);
    EXPECT_EQ(orderOf(random), std::vector<int>{0});
    random.permute(0);
    EXPECT_EQ(orderOf(random), std::vector<int>{});
    // Even an empty permutation keeps an order array, whose first entry is the -1 end mark.
    EXPECT_EQ(random.order()[0], -1);
    for (int n : {2, 7, 100}) {
        random.permute(n);
        std::vector<int> order = orderOf(random);
        std::sort(order.begin(), order.end());
        ASSERT_EQ(int(order.size()), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(order[i], i);
        }
        // Once the order is exhausted, next keeps returning -1.
        EXPECT_EQ(random.next(), -1);
    }
}

TEST(RandomTest, OrderDependsOnTheTickCount) {
    platform::ManualClock clock(1000);
    platform::Clock::install(&clock);
    FCRandom first, second;
    // Both permutations at tick 1000 come out equal; after the clock moves to 2000, the order
    // differs.
    first.permute(30);
    second.permute(30);
    const std::vector<int> a = orderOf(first), b = orderOf(second);
    clock.set(2000);
    second.permute(30);
    const std::vector<int> c = orderOf(second);
    platform::Clock::install(nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(RandomTest, BadLimitsAndCountsAreHarmless) {
    FCRandom random;
    EXPECT_EQ(random.pick(-1), 0);
    EXPECT_EQ(random.pick(-100), 0);
    EXPECT_EQ(random.pick(0), 0);
    for (int i = 0; i < 1000; ++i) {
        // pick's upper limit is inclusive: values run from 0 to 6.
        const int value = random.pick(6);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 6);
    }
    EXPECT_GE(random.pick(0x7FFFFFFF), 0);

    random.shuffle(10); // no order yet: nothing
    EXPECT_EQ(random.order(), nullptr);
    EXPECT_EQ(random.next(), -1);

    // A negative count gives an empty permutation, like permute(0).
    random.permute(-5);
    EXPECT_EQ(random.count(), 0);
    EXPECT_EQ(orderOf(random), std::vector<int>{});
    random.shuffle(10); // limit −1 after permute(0): no division by zero
    EXPECT_EQ(random.limit(), -1);
    // rewind on the empty order still yields nothing.
    random.rewind();
    EXPECT_EQ(orderOf(random), std::vector<int>{});
}

} // namespace
