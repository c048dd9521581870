/*
 * rotate() and shuffle() share one generator state and each reseeds it first, so each one's result
 * depends only on its seed and the picture's size.
 */
#include "surface/UxRowScrambler.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
constexpr DWORD kMultiplier = 1103515245u;
}

int UxRowScrambler::draw(int n) {
    m_state = m_state * kMultiplier + 1;
    int shift = 0;
    // shift counts the halvings of 0x7FFFFFFF until it is at most n. For n 100, 127 is above 100
    // but 63 is not, so shift is 25 and state >> 25 lies in 0-127 before the modulo.
    for (DWORD limit = 0x7FFFFFFF; limit > DWORD(n); limit >>= 1) {
        ++shift;
    }
    return int((m_state >> shift) % DWORD(n));
}

void UxRowScrambler::rotate(DWORD seed) {
    if (m_rowBytes <= 0) {
        return;
    }
    m_state = seed;
    for (int y = 0; y < m_rows; ++y) {
        BYTE* row = m_rowOf(y);
        std::rotate(row, row + draw(m_rowBytes), row + m_rowBytes);
    }
}

void UxRowScrambler::shuffle(DWORD seed) {
    if (m_rows <= 1) {
        return;
    }
    m_state = (seed & 0x7FFF) * 2 + 1;
    std::vector<int> order(static_cast<std::size_t>(m_rows));
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < m_rows; ++i) {
        int a = draw(m_rows);
        std::swap(order[a], order[draw(m_rows)]);
    }
    std::vector<BYTE> first(m_rowOf(order[0]), m_rowOf(order[0]) + m_rowBytes);
    for (int i = 0; i + 1 < m_rows; ++i) {
        std::copy_n(m_rowOf(order[i + 1]), m_rowBytes, m_rowOf(order[i]));
    }
    std::copy(first.begin(), first.end(), m_rowOf(order[m_rows - 1]));
}
