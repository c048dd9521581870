/*
 * Decodes the engine's block format, one output block per decode, without the rate converter: each
 * typed block expands straight into a 2,048-frame stereo block. take walks the payload and, on
 * running short, ends all further reading. The ADPCM state and previous carry across blocks for
 * the interpolation; silent blocks and rewind reset them. A file starting with "OggS" is handed
 * whole to an inner Vorbis decoder, which then answers rewind, decode and stopHook.
 */
#include "sound/decoder/FCWaveDecoder_V.h"

#include "sound/decoder/FCWaveDecoder_VORBIS.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t headerSize = 8;

enum BlockType {
    Silent = 0,
    Adpcm22 = 1,
    Stereo44 = 2,
    Mono44Wide = 3,
    Mono22 = 4,
    Mono44 = 6,
    Adpcm44 = 7,
};

std::int16_t s16(const std::uint8_t* p) {
    return std::int16_t(p[0] | p[1] << 8);
}

// Writes one mono sample to both sides and advances out by one frame.
void putFrame(std::int16_t*& out, std::int16_t sample) {
    *out++ = sample;
    *out++ = sample;
}

} // namespace

FCWaveDecoder_V::FCWaveDecoder_V() = default;
FCWaveDecoder_V::~FCWaveDecoder_V() = default;

void FCWaveDecoder_V::openBytes(Bytes bytes, int argument) {
    vorbis.reset();
    blocks = {};
    blockCount = 0;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        vorbis = std::make_unique<FCWaveDecoder_VORBIS>();
        vorbis->openMemory(bytes, argument);
        return;
    }
    if (bytes.size() >= headerSize) {
        // The block count is in bytes 4 and 5 and the last length in bytes 6 and 7, both
        // little-endian; bytes 0 to 3 are not read. A shorter file keeps blockCount 0, so decode
        // returns false at once.
        blockCount = bytes[4] | bytes[5] << 8;
        lastLength = bytes[6] | bytes[7] << 8;
        blocks = bytes.subspan(headerSize);
    }
    rewind();
}

void FCWaveDecoder_V::resetState() {
    adpcm.reset();
    previous = 0;
}

void FCWaveDecoder_V::rewind() {
    if (vorbis) {
        vorbis->rewind();
        return;
    }
    readPos = 0;
    nextBlock = 0;
    resetState();
}

void FCWaveDecoder_V::stopHook() {
    if (vorbis)
        vorbis->stopHook();
}

FCWaveDecoder::Bytes FCWaveDecoder_V::take(std::size_t size) {
    // The test is written as a subtraction, so it cannot wrap, and readPos never passes the size.
    if (blocks.size() - readPos < size) {
        // The file ends inside this block: nothing after it is read.
        readPos = blocks.size();
        return {};
    }
    Bytes payload = blocks.subspan(readPos, size);
    readPos += size;
    return payload;
}

bool FCWaveDecoder_V::decode(WaveBlock& out) {
    if (vorbis)
        return vorbis->decode(out);
    Bytes type = take(1);
    if (nextBlock >= blockCount || type.empty())
        return false;
    ++nextBlock;
    // A block whose content is unknown or missing plays as silence, never
    // as whatever the block held before.
    out.clear();
    // Every block but the last has a fixed payload size; the last is sized by lastLength.
    if (nextBlock < blockCount)
        decodeFullBlock(type[0], out.data.get());
    else
        decodeLastBlock(type[0], out.data.get());
    out.length = WaveBlock::bytes;
    out.flags = type[0] == Silent ? out.flags | WaveBlock::silent : out.flags & ~WaveBlock::silent;
    return true;
}

void FCWaveDecoder_V::decodeFullBlock(int type, std::int16_t* out) {
    switch (type) {
    case Silent:
        resetState();
        break;
    case Adpcm22:
        // 512 bytes give 1,024 samples, and each interpolated sample becomes two frames: 2,048.
        decodeAdpcm(take(512), true, out);
        break;
    case Stereo44:
        if (Bytes payload = take(WaveBlock::bytes); !payload.empty())
            std::memcpy(out, payload.data(), WaveBlock::bytes);
        break;
    case Mono44Wide:
        // Its 4,096 samples do not fit one block; the payload is passed over.
        take(4096);
        break;
    case Mono22:
        // 1,024 samples: the first fills two frames, and each later sample is preceded by its
        // midpoint with the previous one, 2 + 1,023 × 2 = 2,048 frames. Example: previous 100 and
        // s 200 give 200 − 50 = 150.
        if (Bytes payload = take(2048); !payload.empty()) {
            previous = s16(payload.data());
            putFrame(out, previous);
            putFrame(out, previous);
            for (std::size_t i = 1; i < 1024; ++i) {
                std::int16_t s = s16(payload.data() + 2 * i);
                putFrame(out, std::int16_t(s - (s - previous) / 2));
                putFrame(out, s);
                previous = s;
            }
        }
        break;
    case Mono44:
        // 4,096 bytes are 2,048 samples, one frame each.
        copyMono(take(4096), out);
        break;
    case Adpcm44:
        // 1,024 bytes give 2,048 nibbles, one frame each.
        decodeAdpcm(take(1024), false, out);
        break;
    }
}

// Mono44Wide has no case here, so such a last block reads nothing and plays as the cleared block.
void FCWaveDecoder_V::decodeLastBlock(int type, std::int16_t* out) {
    std::size_t length = std::size_t(lastLength);
    switch (type) {
    case Silent:
        resetState();
        break;
    case Adpcm22:
        // The length is capped at 1,024 samples. Example: length 1,000 takes 500 bytes, which give
        // 1,000 samples and 2,000 interpolated frames.
        decodeAdpcm(take(std::min<std::size_t>(length, 1024) / 2), true, out);
        break;
    case Stereo44:
        if (Bytes payload = take(std::min<std::size_t>(length, WaveBlock::frames) * 4);
            !payload.empty())
            std::memcpy(out, payload.data(), payload.size());
        break;
    case Mono22: {
        // Each sample fills two frames without a midpoint, and previous is not updated.
        Bytes payload = take(std::min<std::size_t>(length, 1024) * 2);
        for (std::size_t at = 0; at + 1 < payload.size(); at += 2) {
            putFrame(out, s16(payload.data() + at));
            putFrame(out, s16(payload.data() + at));
        }
        break;
    }
    case Mono44:
        copyMono(take(std::min<std::size_t>(length, WaveBlock::frames) * 2), out);
        break;
    case Adpcm44:
        // The length is capped at 2,048 frames. Example: length 5 takes 2 bytes, which give 4
        // frames.
        decodeAdpcm(take(std::min<std::size_t>(length, WaveBlock::frames) / 2), false, out);
        break;
    }
}

void FCWaveDecoder_V::interpolate(std::int16_t sample, std::int16_t*& out) {
    // The sum is taken in int, so the midpoint cannot overflow 16 bits.
    putFrame(out, std::int16_t((sample + previous) / 2));
    putFrame(out, sample);
    previous = sample;
}

void FCWaveDecoder_V::decodeAdpcm(Bytes payload, bool interpolated, std::int16_t* out) {
    for (std::uint8_t byte : payload)
        for (int nibble : {byte >> 4, byte & 0x0F}) {
            std::int16_t sample = adpcm.decode(nibble);
            if (interpolated)
                interpolate(sample, out);
            else
                putFrame(out, sample);
        }
}

void FCWaveDecoder_V::copyMono(Bytes payload, std::int16_t* out) {
    for (std::size_t at = 0; at + 1 < payload.size(); at += 2)
        putFrame(out, s16(payload.data() + at));
}
