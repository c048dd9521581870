#pragma once

class FCFile;

// What integer and string registers share: the message boxes of a bad index
// and the check of a count read from a file.
class UxRegisterFile {
public:
    // index when it lies in 0..count-1; otherwise the message box of caption
    // (the out-of-range text, or the not-created text when count is 0)
    // and 0.
    static int checkIndex(const char* caption, int index, int count);
    // Throws CannotReadException (place) when count is negative or the rest
    // of the file cannot hold count items of at least itemBytes each.
    static void checkCount(FCFile& file, int count, int itemBytes, const char* place);
    // The 32-bit little-endian number at the file position; a short read
    // throws CannotReadException (place).
    static int readInt(FCFile& file, const char* place);
    static void writeInt(FCFile& file, int value);
};
