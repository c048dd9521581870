/*
 * Keeps one decoded block in carry when a skip stops partway into it. pending counts that block's
 * unread frames, and ended makes every later read fail until restart.
 */
#include "sound/UxBlockReader.h"

#include <algorithm>

void UxBlockReader::restart() {
    pending = 0;
    ended = false;
}

bool UxBlockReader::skip(FCWaveDecoder& decoder, long frames) {
    while (frames > 0 && !ended) {
        if (pending == 0) {
            if (!decoder.decode(carry)) {
                ended = true;
                break;
            }
            pending = WaveBlock::frames;
        }
        int taken = int(std::min<long>(frames, pending));
        pending -= taken;
        frames -= taken;
    }
    return !ended;
}

bool UxBlockReader::read(FCWaveDecoder& decoder, WaveBlock& block) {
    if (ended)
        return false;
    if (pending == 0)
        return decoder.decode(block);
    // Example: skip(3000) decodes two blocks and leaves pending at 1096, so start is 952. The
    // first 1096 frames come from carry at frame 952, and the first 952 frames of the next block
    // complete the read, which leaves pending unchanged for the next read.
    int start = WaveBlock::frames - pending;
    std::int16_t* out = block.data.get();
    std::copy_n(carry.data.get() + 2 * start, 2 * pending, out);
    // The result is silent only if both parts were silent.
    std::uint32_t silence = carry.flags & WaveBlock::silent;
    if (decoder.decode(carry)) {
        std::copy_n(carry.data.get(), 2 * start, out + 2 * pending);
        silence &= carry.flags;
    } else {
        std::fill_n(out + 2 * pending, 2 * start, std::int16_t(0));
        ended = true;
    }
    block.flags = (block.flags & ~WaveBlock::silent) | silence;
    block.length = WaveBlock::bytes;
    return true;
}
