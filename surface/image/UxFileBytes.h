// Bytes of an open file from its position: the readers of compressed blocks
// and animations take their input in one piece.
#pragma once

#include "platform/WinTypes.h"

#include <vector>

class FCFile;

class UxFileBytes {
public:
    // size bytes from the file's position (fewer at its end); a negative
    // size reads to the end.
    static std::vector<BYTE> read(FCFile& file, int size);
};
