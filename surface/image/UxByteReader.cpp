/*
 * Reads fields from a bounded byte range. Any seek or take past the end sets failed and parks the
 * position at the end, and the typed reads then return 0.
 */
#include "surface/image/UxByteReader.h"

void UxByteReader::seek(std::size_t offset) {
    if (offset > size) {
        failed = true;
        pos = size;
        return;
    }
    pos = offset;
}

const BYTE* UxByteReader::take(std::size_t count) {
    if (count > remaining()) {
        failed = true;
        pos = size;
        return nullptr;
    }
    const BYTE* result = data + pos;
    pos += count;
    return result;
}

BYTE UxByteReader::u8() {
    const BYTE* p = take(1);
    return p ? p[0] : 0;
}

WORD UxByteReader::le16() {
    const BYTE* p = take(2);
    return p ? le16(p) : 0;
}

DWORD UxByteReader::le32() {
    const BYTE* p = take(4);
    return p ? le32(p) : 0;
}

DWORD UxByteReader::be32() {
    const BYTE* p = take(4);
    return p ? be32(p) : 0;
}
