/*
 * LZ77 compressor and expander. A stream is a 4-byte big-endian size, the first data byte raw,
 * then items led by tag bits. Tag 1 is a literal byte. Tag 00 is a short match: two length bits
 * and a distance byte reaching up to shortReach. Tag 01 is a long match: a 16-bit word of 13
 * distance bits and 3 length bits, plus a count byte when the length bits are 0. The encoder finds
 * matches through hash heads and a position chain that it rebuilds on each call. The stream ends
 * with a long match whose word and count are all zero.
 */
#include "surface/image/UxCompressLzss2.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int hashCount = 8192;
constexpr int chainSize = 16384;
constexpr int noPosition = -1;

// Packs two bytes into 13 bits: 255 << 5 is 8160, and xor with a byte stays below hashCount.
int hashOf(BYTE first, BYTE second) {
    return (first << 5) ^ second;
}

// Tag bits go most significant first into tag bytes; a tag byte takes its
// place in the stream when its first bit is written, ahead of the data bytes
// of the items it describes.
class TagWriter {
public:
    TagWriter(BYTE* out, int size, int start) : out(out), size(size), pos(start) {}
    bool ok() const { return !overflow; }
    int length() const { return pos; }
    // After eight bits the mask has shifted to 0, so the next bit reserves a new tag byte. If that
    // reservation overflowed, tag is -1 and the bits are dropped.
    void bit(int value) {
        if (mask == 0) {
            tag = reserve();
            mask = 0x80;
        }
        if (tag >= 0 && value)
            out[tag] |= mask;
        mask >>= 1;
    }
    void byte(BYTE value) {
        int at = reserve();
        if (at >= 0)
            out[at] = value;
    }

private:
    // Zeroes each reserved byte so tag bits can be ORed in. Past size it only records the
    // overflow.
    int reserve() {
        if (pos >= size) {
            overflow = true;
            return -1;
        }
        out[pos] = 0;
        return pos++;
    }

    BYTE* out;
    int size;
    int pos;
    int tag = -1;
    int mask = 0;
    bool overflow = false;
};

class TagReader {
public:
    TagReader(const BYTE* in, int size, int start) : in(in), size(size), pos(start) {}
    bool exhausted() const { return failed; }
    int bit() {
        if (count == 0) {
            tag = byte();
            count = 8;
        }
        --count;
        int value = (tag >> 7) & 1;
        tag <<= 1;
        return value;
    }
    // Past the end it returns 0 and sets failed, so the decoder can read a whole item and test
    // exhausted() once.
    int byte() {
        if (pos >= size) {
            failed = true;
            return 0;
        }
        return in[pos++];
    }

private:
    const BYTE* in;
    int size;
    int pos;
    int tag = 0;
    int count = 0;
    bool failed = false;
};

void writeMatch(TagWriter& writer, int length, int distance) {
    // Example: length 4 at distance 10 writes bits 0 0 1 0 and the byte 246. The decoder reads 256
    // - 246 = 10 and 2 + 2 = 4.
    if (length <= 5 && distance <= UxCompressLzss2::shortReach) {
        writer.bit(0);
        writer.bit(0);
        writer.bit(((length - 2) >> 1) & 1);
        writer.bit((length - 2) & 1);
        writer.byte(BYTE(UxCompressLzss2::shortReach - distance));
        return;
    }
    // Lengths up to 9 fit the low three bits as length - 2. Longer ones leave those bits 0 and add
    // a byte of length - 1. Example: length 7, distance 1000 gives (7192 << 3) | 5 = 57541, which
    // decodes as 8192 - 7192 and 5 + 2.
    int word = (UxCompressLzss2::maxDistance - distance) << 3;
    if (length <= 9)
        word |= length - 2;
    writer.bit(0);
    writer.bit(1);
    writer.byte(BYTE(word >> 8));
    writer.byte(BYTE(word));
    if (length > 9)
        writer.byte(BYTE(length - 1));
}

} // namespace

// Links pos into the chain of earlier positions that share its first two bytes. The last byte has
// no pair and is not indexed.
void UxCompressLzss2::insert(const BYTE* in, int inSize, int pos) {
    if (pos + 1 >= inSize)
        return;
    int& head = heads[hashOf(in[pos], in[pos + 1])];
    chain[pos & (chainSize - 1)] = head;
    head = pos;
}

UxCompressLzss2::Match UxCompressLzss2::longestMatch(const BYTE* in, int inSize, int pos) const {
    Match best{0, 0};
    if (pos + 1 >= inSize)
        return best;
    int limit = std::min(maxMatch, inSize - pos);
    // Walks candidates newest first and stops at the first one beyond maxDistance, since older
    // ones lie further back. A match that reaches limit cannot be beaten.
    for (int candidate = heads[hashOf(in[pos], in[pos + 1])];
         candidate != noPosition && pos - candidate <= maxDistance;
         candidate = chain[candidate & (chainSize - 1)]) {
        int length = 0;
        while (length < limit && in[candidate + length] == in[pos + length])
            ++length;
        if (length > best.length) {
            best = {length, pos - candidate};
            if (length == limit)
                break;
        }
    }
    return best;
}

int UxCompressLzss2::encode(BYTE* out, int outSize, const BYTE* in, int inSize) {
    if (!out || !in || inSize <= 0 || outSize <= 5)
        return 0;
    // The tables are reset on every call, so one object can encode several inputs.
    heads.assign(hashCount, noPosition);
    chain.assign(chainSize, noPosition);
    // Big-endian size field, then the first byte raw, which the decoder copies without a tag.
    for (int i = 0; i < 4; ++i)
        out[i] = BYTE(unsigned(inSize) >> (24 - 8 * i));
    out[4] = in[0];
    TagWriter writer(out, outSize, 5);
    insert(in, inSize, 0);
    for (int pos = 1; pos < inSize && writer.ok();) {
        Match match = longestMatch(in, inSize, pos);
        // Length 2 is used only within shortReach. In the long form, length bits of 0 announce a
        // count byte, so a two-byte long match cannot be written.
        bool useful = match.length >= 3 || (match.length == 2 && match.distance <= shortReach);
        int step = useful ? match.length : 1;
        if (useful) {
            writeMatch(writer, match.length, match.distance);
        } else {
            writer.bit(1);
            writer.byte(in[pos]);
        }
        // Positions are indexed only after the search from pos, so a match never points at its own
        // start.
        for (int i = 0; i < step; ++i)
            insert(in, inSize, pos + i);
        pos += step;
    }
    // End marker: a long match whose word and count byte are zero.
    writer.bit(0);
    writer.bit(1);
    writer.byte(0);
    writer.byte(0);
    writer.byte(0);
    // The stream must fit with at least one byte to spare, otherwise the result is 0.
    if (!writer.ok() || writer.length() >= outSize)
        return 0;
    return writer.length();
}

int UxCompressLzss2::decode(BYTE* out, int outSize, const BYTE* in, int inSize) {
    if (!out || !in || outSize <= 0 || inSize < 5)
        return 0;
    unsigned stated = (unsigned(in[0]) << 24) | (in[1] << 16) | (in[2] << 8) | in[3];
    // The size field is clamped to outSize, so a stream that claims more cannot write past the
    // buffer.
    int size = int(std::min<unsigned>(stated, unsigned(outSize)));
    if (size == 0)
        return 0;
    out[0] = in[4];
    int pos = 1;
    TagReader reader(in, inSize, 5);
    while (pos < size) {
        if (reader.bit()) {
            int value = reader.byte();
            if (reader.exhausted())
                break;
            out[pos++] = BYTE(value);
            continue;
        }
        int length;
        int distance;
        // Short form: two length bits give 2 to 5, and the byte gives a distance of 1 to 256.
        if (reader.bit() == 0) {
            length = reader.bit() << 1;
            length = (length | reader.bit()) + 2;
            distance = shortReach - reader.byte();
        } else {
            int word = reader.byte() << 8;
            word |= reader.byte();
            distance = maxDistance - (word >> 3);
            length = (word & 7) + 2;
            // Length bits of 0 mean a count byte follows. A count of 0 is the end marker.
            if ((word & 7) == 0) {
                int count = reader.byte();
                if (count == 0)
                    break;
                length = count + 1;
            }
        }
        // A reference before the start of the output means a corrupt stream.
        if (reader.exhausted() || distance > pos)
            break;
        int end = std::min(size, pos + length);
        // The source lies entirely before pos, so one memcpy is enough.
        if (distance >= end - pos) {
            std::memcpy(out + pos, out + pos - distance, end - pos);
            pos = end;
            continue;
        }
        // Overlapping copies repeat the bytes just written.
        for (const BYTE* from = out + pos - distance; pos < end; ++pos)
            out[pos] = *from++;
    }
    // The bytes produced so far. A truncated or corrupt stream stops short of size.
    return pos;
}
