#pragma once

#include "foundation/FCString.h"
#include "platform/files/FileSystemTypes.h"

// A file held in one heap block: a 48-byte header (used size at byte 8,
// capacity of the whole block at 12, last-write, creation and last-access
// times at 16, 24 and 32) followed by the data. An FCFile that has one
// attached works on it instead of a disk file. A new memory file is empty
// and carries the time of its creation in all three times; writing moves
// its last-write time.
class UxMemFile {
public:
    static constexpr DWORD headerSize = 48;
    static constexpr DWORD growthStep = 4096;

    explicit UxMemFile(const char* name);
    virtual ~UxMemFile();
    UxMemFile(const UxMemFile&) = delete;
    UxMemFile& operator=(const UxMemFile&) = delete;

    const FCString& name() const { return m_name; }
    bool hasBlock() const { return m_block != nullptr; }
    const BYTE* block() const { return m_block; }
    // The used size of the data (0 without a block).
    DWORD size() const;
    DWORD position() const { return m_position; }

    DWORD seek(int origin, LONG distance);
    DWORD read(void* buffer, DWORD count);
    // count, 0 for nothing to write or no block, -1 when the block cannot grow.
    int write(const void* buffer, DWORD count);
    void setEnd();
    // which: 0 last write, 1 creation, 2 last access.
    FILETIME* fileTime(int which, bool utc);
    const SYSTEMTIME& systemTime() const { return m_systemTime; }

private:
    DWORD capacity() const;
    DWORD headerWord(size_t offset) const;
    void setHeaderWord(size_t offset, DWORD value);
    void setHeaderTime(size_t offset, const FILETIME& time);
    bool grow(DWORD needed);

    FCString m_name;
    BYTE* m_block;
    DWORD m_position;
    FILETIME m_time;
    SYSTEMTIME m_systemTime;
};
