/*
 * Scrambles text by rotating each byte left by 0 to 7 bits and descrambles it by rotating right by
 * the same amount. Each amount comes from a 256-byte key that UxStaticRandom draws from the seed,
 * and the key repeats every 256 bytes. Both calls start counting key positions at the first byte
 * passed, so the spans must match. skipLines finds where the leading plain lines end.
 */
#include "foundation/UxTextScrambler.h"

#include "foundation/UxStaticRandom.h"

#include <cstring>

namespace {

// With 0 bits, (8 - bits) & 7 is 0 rather than 8, so the byte comes back unchanged; the BYTE cast
// drops the bits shifted past the eighth.
BYTE rotateLeft(BYTE value, int bits) {
    return BYTE((value << bits) | (value >> ((8 - bits) & 7)));
}
BYTE rotateRight(BYTE value, int bits) {
    return BYTE((value >> bits) | (value << ((8 - bits) & 7)));
}

} // namespace

UxTextScrambler::UxTextScrambler(DWORD seed) {
    UxStaticRandom random(0, -1);
    random.seed(seed);
    for (BYTE& k : m_key) {
        k = BYTE(random.next() & 0xFF);
    }
}

void UxTextScrambler::scramble(char* bytes, size_t count) const {
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = char(rotateLeft(BYTE(bytes[i]), m_key[i % 256] & 7));
    }
}

void UxTextScrambler::descramble(char* bytes, size_t count) const {
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = char(rotateRight(BYTE(bytes[i]), m_key[i % 256] & 7));
    }
}

size_t UxTextScrambler::skipLines(const char* text, size_t count, int lines) {
    size_t offset = 0;
    for (int line = 0; line < lines && offset < count; ++line) {
        const void* feed = std::memchr(text + offset, '\n', count - offset);
        offset = feed ? size_t(static_cast<const char*>(feed) - text) + 1 : count;
    }
    return offset;
}
