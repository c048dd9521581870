#pragma once

#include "platform/WinTypes.h"

class FCFile;

// What FCString::load reads: a file (already open, or opened by path), how
// many bytes, and how the text is stored.
struct UxTextSource {
    FCFile* file = nullptr;     // an open file; when null, path is opened
    const char* path = nullptr; // opened for reading when file is null
    DWORD count = 0;            // bytes to read; 0 = from the position to the end
    DWORD seed = 0;             // 0 = plain; otherwise scrambled (UxTextScrambler.h)
    int plainLines = 0;         // lines before the scrambled part
    bool utf8 = false;          // UTF-8 rather than the current code page
};
