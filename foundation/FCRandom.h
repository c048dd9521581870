#pragma once

#include "platform/WinTypes.h"

#include <memory>

// The game's generator, seeded from the tick count: numbers up to a limit
// (a linear congruential generator shuffled through a table of 32 words,
// each read with its bits reversed) and random orders of 0 … n − 1.
class FCRandom {
public:
    FCRandom();
    virtual ~FCRandom();

    // limit := limit; the state from the tick count; the table refilled.
    void reseed(int limit);
    // The generator's next state.
    DWORD raw();
    // A number from 0 to n (0 for n below 0).
    int pick(int n);
    // A random order of 0 … n − 1 followed by −1, read from the cursor (a
    // negative n counts as 0). Throws NotEnoughMemoryException ("random").
    void permute(int n);
    // Reseeds with the limit count − 1 and swaps times pairs of the order.
    void shuffle(int times);
    // The entry at the cursor, stepping on unless it is −1; −1 without an
    // order.
    int next();

    int limit() const { return m_limit; }
    int count() const { return m_count; }
    const int* order() const { return m_order.get(); }
    const int* cursor() const { return m_cursor; }
    void rewind() { m_cursor = m_order.get(); }

private:
    static constexpr int TABLE_SIZE = 32;

    int m_limit = 0;
    DWORD m_state = 0;
    DWORD m_table[TABLE_SIZE] = {};
    int m_count = 0;
    std::unique_ptr<int[]> m_order;
    int* m_cursor = nullptr;
};
