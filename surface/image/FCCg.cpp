/*
 * Maps a byte window [start, end) of an open FCFile and reads or writes inside it. After each
 * access it seeks back to start, so the file's position stays at the image.
 */
#include "surface/image/FCCg.h"

#include "foundation/FCFile.h"
#include "platform/files/FileSystemTypes.h"

#include <algorithm>

void FCCg::open(FCFile& opened, int size) {
    file = &opened;
    start = opened.seek(FILE_CURRENT, 0);
    DWORD fileEnd = opened.size(nullptr);
    // Example: with start 100 in a 500-byte file, size 50 gives end 150, and size -1 or 1000 gives
    // 500. A start past the file's end leaves an empty window.
    end = size < 0 || DWORD(size) > fileEnd - std::min(start, fileEnd) ? fileEnd
                                                                       : start + DWORD(size);
    end = std::max(end, start);
}

std::vector<BYTE> FCCg::readBytes(DWORD offset, DWORD count) const {
    std::vector<BYTE> bytes;
    if (!file || offset >= end - start)
        return bytes;
    bytes.resize(std::min(count, end - start - offset));
    file->seek(FILE_BEGIN, LONG(start + offset));
    bytes.resize(file->read(bytes.data(), DWORD(bytes.size())));
    file->seek(FILE_BEGIN, LONG(start));
    return bytes;
}

bool FCCg::writeBytes(DWORD offset, const void* data, DWORD count) const {
    if (!file || offset + count > end - start)
        return false;
    file->seek(FILE_BEGIN, LONG(start + offset));
    bool written = file->write(data, count) == count;
    file->seek(FILE_BEGIN, LONG(start));
    return written;
}
