/*
 * Produces numbers in batches. seedState fills the state, generate twists all the words and
 * tempers them into m_outputs, and next hands the outputs out in order, regenerating when the
 * index reaches N.
 */
#include "foundation/UxStaticRandom.h"

#include "platform/system/Clock.h"

UxStaticRandom::UxStaticRandom(int discard, int mode) : m_mode(mode < 0 ? 0 : mode) {
    seedState(DEFAULT_SEED);
    // A negative discard throws away between 1 and 256 outputs, depending on the tick count.
    const int count = discard < 0 ? int((platform::tickCount() >> 4) & 0xFF) + 1 : discard;
    for (int i = 0; i < count; ++i) {
        next();
    }
}

UxStaticRandom::~UxStaticRandom() = default;

void UxStaticRandom::seedState(DWORD value) {
    DWORD x = value;
    for (DWORD& word : m_state) {
        word = x & 0xFFFF0000u;
        x = 69069u * x + 1;
        word |= x >> 16;
        x = 69069u * x + 1;
    }
    // An index of N makes the next draw generate first.
    m_index = N;
}

void UxStaticRandom::seed(DWORD value) {
    seedState(value);
    generate();
}

void UxStaticRandom::generate() {
    constexpr DWORD MATRIX = 0x9908B0DFu;
    constexpr DWORD UPPER = 0x80000000u;
    constexpr DWORD LOWER = 0x7FFFFFFFu;
    for (int k = 0; k < N; ++k) {
        // The indices wrap modulo N, so the last words read state words already twisted in this
        // pass.
        const DWORD y = (m_state[k] & UPPER) | (m_state[(k + 1) % N] & LOWER);
        m_state[k] = m_state[(k + M) % N] ^ (y >> 1) ^ ((y & 1) ? MATRIX : 0);
    }
    for (int k = 0; k < N; ++k) {
        DWORD y = m_state[k];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        m_outputs[k] = y;
    }
    m_index = 0;
}

DWORD UxStaticRandom::next() {
    if (m_index >= N) {
        generate();
    }
    return m_outputs[m_index++];
}

int UxStaticRandom::next(int n) {
    return n > 0 ? int(next() % DWORD(n)) : 0;
}
