/*
 * A fixed-size bit array in zeroed heap storage that create replaces whole; set, reset and test go
 * through one bounds-checked byte lookup, and toText and fromText write and read the count
 * followed by every storage byte.
 */
#include "foundation/FCBit.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCString.h"

#include <cstring>
#include <new>

FCBit::FCBit(int bits) {
    create(bits);
}

FCBit::~FCBit() = default;

// Example: 32 bits take 4 bytes, 33 bits take (4 + 1 + 3) / 4 * 4 = 8, and 8 bits take (1 + 1 + 3)
// / 4 * 4 = 4.
int FCBit::byteLengthFor(int bits) {
    if (bits % 32 == 0) {
        return bits / 8;
    }
    return (bits / 8 + 1 + 3) / 4 * 4;
}

void FCBit::create(int bits) {
    const int count = bits < 1 ? 1 : bits;
    const int length = byteLengthFor(count);
    // A failed allocation throws before any member changes, so the old array stays.
    BYTE* bytes = new (std::nothrow) BYTE[length];
    if (!bytes) {
        throw NotEnoughMemoryException("FCBit - create");
    }
    std::memset(bytes, 0, length);
    m_bytes.reset(bytes);
    m_count = count;
    m_byteLength = length;
}

BYTE& FCBit::byteOf(int index) const {
    if (index < 0 || index >= m_count) {
        throw OutOfBoundException("FCBit", "添え字が適正な範囲を超えています");
    }
    return m_bytes[index / 8];
}

void FCBit::set(int index) {
    byteOf(index) |= maskOf(index);
}

void FCBit::reset(int index) {
    byteOf(index) &= BYTE(~maskOf(index));
}

bool FCBit::test(int index) const {
    return byteOf(index) & maskOf(index);
}

void FCBit::clearAll() {
    std::memset(m_bytes.get(), 0, m_byteLength);
}

void FCBit::toText(FCString& out) const {
    out.clear();
    out.appendInt(m_count);
    for (int i = 0; i < m_byteLength; ++i) {
        out.append(",");
        out.appendInt(m_bytes[i]);
    }
}

void FCBit::fromText(FCString& in) {
    FCString token(32);
    if (!in.getToken(token, ",")) {
        return;
    }
    const int bits = token.toInt();
    if (bits < 1) {
        return;
    }
    create(bits);
    for (int i = 0; i < m_byteLength && in.getToken(token, ","); ++i) {
        m_bytes[i] = BYTE(token.toInt());
    }
}
