#pragma once

#include "platform/WinTypes.h"

#include <memory>

class FCString;

// A bit array. Bit i lives in byte i / 8 at mask 0x80 >> (i mod 8). The
// storage is a whole number of 32-bit words: bit count / 8 bytes when the
// count is a multiple of 32, otherwise (bit count / 8 + 1) rounded up to a
// multiple of 4. Indices outside the array throw OutOfBoundException.
class FCBit {
public:
    explicit FCBit(int bits = 1);
    FCBit(const FCBit&) = delete;
    FCBit& operator=(const FCBit&) = delete;
    virtual ~FCBit();

    // A cleared array of bits bits (less than 1 counts as 1).
    void create(int bits);
    void set(int index);
    void reset(int index);
    bool test(int index) const;
    void clearAll();

    // The bit count, then every storage byte after a comma ("32,0,0,0,0").
    void toText(FCString& out) const;
    // Reads that form from the cursor of in. A count below 1 leaves the
    // array as it is; otherwise it is re-created and the bytes that follow
    // fill its storage in order.
    void fromText(FCString& in);

    int count() const { return m_count; }
    int byteLength() const { return m_byteLength; }
    const BYTE* bytes() const { return m_bytes.get(); }

    static int byteLengthFor(int bits);

private:
    BYTE& byteOf(int index) const;
    // Unsigned, so that an index the bounds check will refuse never shifts by a
    // negative amount while the mask is computed first.
    static BYTE maskOf(int index) { return BYTE(0x80u >> (unsigned(index) % 8)); }

    std::unique_ptr<BYTE[]> m_bytes;
    int m_count = 0;
    int m_byteLength = 0;
};
