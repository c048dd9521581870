// Scrambles the rows of a picture before it is saved, so that the saved
// file does not show the picture plainly: rows rotated by drawn amounts, and
// (for 8-bit pictures) rows moved along a shuffled order. The numbers come
// from a 32-bit linear congruential generator.
#pragma once

#include "platform/WinTypes.h"

#include <functional>

class UxRowScrambler {
public:
    using RowOf = std::function<BYTE*(int)>;

    UxRowScrambler(RowOf rowOf, int rows, int rowBytes)
        : m_rowOf(std::move(rowOf)), m_rows(rows), m_rowBytes(rowBytes) {}

    // Every row, from the top, rotated left by a drawn number of bytes; the
    // generator starts at seed.
    void rotate(DWORD seed);
    // The row indices shuffled by as many swaps as there are rows, then each
    // row takes the content of the next one along that order; the generator
    // starts at (seed AND 0x7FFF) * 2 + 1.
    void shuffle(DWORD seed);

private:
    // (state >> s) mod n after a step, s halving 0x7FFFFFFF down to n.
    int draw(int n);

    RowOf m_rowOf;
    int m_rows;
    int m_rowBytes;
    DWORD m_state = 0;
};
