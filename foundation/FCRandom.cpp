/*
 * Gives numbers up to a limit and shuffled orders: raw advances a linear congruential state, pick
 * trades each result for an older table word, and permute fills an order that next reads.
 */
#include "foundation/FCRandom.h"

#include "foundation/Diagnostic.h"
#include "platform/system/Clock.h"

#include <cstdint>
#include <new>
#include <utility>

namespace {

DWORD reversedBits(DWORD value) {
    DWORD reversed = 0;
    for (int i = 0; i < 32; ++i) {
        reversed = (reversed << 1) | (value & 1);
        value >>= 1;
    }
    return reversed;
}

} // namespace

FCRandom::FCRandom() {
    reseed(-1);
}

FCRandom::~FCRandom() = default;

void FCRandom::reseed(int limit) {
    m_limit = limit;
    m_state = platform::tickCount();
    for (DWORD& word : m_table) {
        word = raw();
    }
}

DWORD FCRandom::raw() {
    m_state = m_state * 1566083941u + 1;
    return m_state;
}

int FCRandom::pick(int n) {
    const DWORD r = raw();
    // The top five bits of r choose one of the 32 words; the word read out is replaced by r.
    DWORD& word = m_table[r >> 27];
    const DWORD value = reversedBits(word);
    word = r;
    // For n = 5 the result is value % 6, from 0 to 5.
    return n < 0 ? 0 : int(value % (DWORD(n) + 1));
}

void FCRandom::permute(int n) {
    const int count = n < 0 ? 0 : n;
    int* order = new (std::nothrow) int[std::size_t(count) + 1];
    if (!order) {
        throw NotEnoughMemoryException("random");
    }
    m_order.reset(order);
    m_count = count;
    m_cursor = order;
    for (int i = 0; i < count; ++i) {
        order[i] = i;
    }
    // The order gets 2 × count swaps, capped at INT32_MAX; the −1 end mark is written after
    // shuffling.
    shuffle(count > INT32_MAX / 2 ? INT32_MAX : 2 * count);
    order[count] = -1;
}

void FCRandom::shuffle(int times) {
    if (!m_order) {
        return;
    }
    reseed(m_count - 1);
    for (int k = 0; k < times; ++k) {
        const int i = pick(m_limit);
        const int j = pick(m_limit);
        std::swap(m_order[i], m_order[j]);
    }
}

int FCRandom::next() {
    if (!m_cursor || *m_cursor == -1) {
        return -1;
    }
    return *m_cursor++;
}
