// A cursor over bytes that were read from a file. Every read is checked: a
// read past the end yields zeros and marks the reader failed, so that header
// parsers can read a whole record and test ok() once.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>

class UxByteReader {
public:
    UxByteReader(const void* data, std::size_t size)
        : data(static_cast<const BYTE*>(data)), size(size) {}

    bool ok() const { return !failed; }
    std::size_t position() const { return pos; }
    std::size_t remaining() const { return size - pos; }
    const BYTE* current() const { return data + pos; }

    void seek(std::size_t offset);
    void skip(std::size_t count) { seek(pos + count); }
    // The next count bytes, or null (and failed) when fewer remain.
    const BYTE* take(std::size_t count);
    BYTE u8();
    WORD le16();
    DWORD le32();
    LONG sle32() { return LONG(le32()); }
    DWORD be32();

    static WORD le16(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }
    static DWORD le32(const BYTE* p) {
        return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
    }
    static DWORD be32(const BYTE* p) {
        return (DWORD(p[0]) << 24) | (DWORD(p[1]) << 16) | (DWORD(p[2]) << 8) | DWORD(p[3]);
    }

private:
    const BYTE* data;
    std::size_t size;
    std::size_t pos = 0;
    bool failed = false;
};
