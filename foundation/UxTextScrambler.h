// The scrambling of text files: the byte at offset i (counted from the first
// scrambled byte) is rotated by (key[i mod 256] AND 7) bits, left to scramble
// and right to descramble. The 256-byte key is drawn from UxStaticRandom
// seeded with the file's seed. The lines before the scrambled part stay plain.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>

class UxTextScrambler {
public:
    explicit UxTextScrambler(DWORD seed);

    void scramble(char* bytes, size_t count) const;
    void descramble(char* bytes, size_t count) const;

    // The offset after the first lines lines of text (each ends after a line
    // feed); count when the text has fewer.
    static size_t skipLines(const char* text, size_t count, int lines);

private:
    BYTE m_key[256];
};
