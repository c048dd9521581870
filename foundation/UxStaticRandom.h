#pragma once

#include "platform/WinTypes.h"

// The reproducible generator (MT19937) that descrambling relies on. Its
// state is seeded the 1998 way: each state word takes its high 16 bits from
// x and its low 16 bits from the high 16 bits of 69069·x + 1, after which x
// advances by two steps of x ← 69069·x + 1. This differs from the later
// seeding of std::mt19937, so the outputs differ too.
class UxStaticRandom {
public:
    // Seeded with 4357; then discard outputs are thrown away (a negative
    // discard throws away (tick count >> 4 & 0xFF) + 1). mode chose between
    // equivalent ways of generating; there is one.
    explicit UxStaticRandom(int discard = 0, int mode = -1);
    virtual ~UxStaticRandom();

    // Rebuilds the state from value; next returns the first output for it.
    void seed(DWORD value);
    DWORD next();
    // next() mod n; 0 for n below 1, without drawing.
    int next(int n);

    static constexpr DWORD DEFAULT_SEED = 4357;

private:
    static constexpr int N = 624;
    static constexpr int M = 397;

    void seedState(DWORD value);
    // Twists the state and tempers all N outputs at once.
    void generate();

    int m_mode;
    DWORD m_state[N];
    int m_index;
    DWORD m_outputs[N];
};
