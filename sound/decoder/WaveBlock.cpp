/*
 * Helpers for one block: silence detection over all of its samples, and clearing its samples and
 * length.
 */
#include "sound/decoder/WaveBlock.h"

#include <algorithm>

void WaveBlock::markSilence(int threshold) {
    const std::int16_t* begin = data.get();
    const std::int16_t* end = begin + samples;
    bool quiet = std::all_of(
        begin, end, [threshold](std::int16_t s) { return s >= -threshold && s <= threshold; });
    flags = quiet ? (flags | silent) : (flags & ~silent);
}

void WaveBlock::clear() {
    // Flags and channel keep their values; only the samples and length are cleared.
    std::fill(data.get(), data.get() + samples, std::int16_t(0));
    length = 0;
}
