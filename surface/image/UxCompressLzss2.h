// The second codec (method 3): an 8 KB reach LZ77 with tag bits, matches of
// up to 256 bytes and a big-endian size field in front of the stream.
#pragma once

#include "platform/WinTypes.h"

#include <vector>

class UxCompressLzss2 {
public:
    static constexpr int maxDistance = 8192;
    static constexpr int maxMatch = 256;
    static constexpr int shortReach = 256;

    // The stream size including the 4-byte size field, or 0 when out is too
    // small or the input empty.
    int encode(BYTE* out, int outSize, const BYTE* in, int inSize);
    // The bytes produced: at most outSize and never more than the size field.
    int decode(BYTE* out, int outSize, const BYTE* in, int inSize);

private:
    struct Match {
        int length;
        int distance;
    };
    Match longestMatch(const BYTE* in, int inSize, int pos) const;
    void insert(const BYTE* in, int inSize, int pos);

    std::vector<int> heads;
    std::vector<int> chain;
};
