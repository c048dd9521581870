#pragma once

#include "foundation/FCString.h"
#include "platform/files/File.h"
#include "platform/files/FileSystemTypes.h"

class UxMemFile;

// One file: a disk file by path, or an attached memory file. A failed open,
// read or write shows the path and the reason with Retry and Cancel; Cancel
// throws CannotOpenException, CannotReadException or CannotWriteException.
// A file opened with CREATE_ALWAYS for writing replaces the old one only when
// it is closed, and not at all after a write that failed or when the file is
// left by an exception: the old content stays. A replacement that fails at
// close is a failed write (Retry and Cancel, then CannotWriteException); in
// the destructor, which cannot throw, Cancel only keeps the old file.
class FCFile {
public:
    FCFile();
    virtual ~FCFile();
    FCFile(const FCFile&) = delete;
    FCFile& operator=(const FCFile&) = delete;

    // 0 on success; with quiet, the system error code on failure.
    int open(const char* path, DWORD disposition, DWORD access, DWORD share, DWORD attributes,
             bool quiet);
    // Closes and works on file from now on, owning it.
    void attach(UxMemFile* file);

    DWORD read(void* buffer, DWORD count);
    DWORD write(const void* buffer, DWORD count);
    void close();
    bool isOpen() const;
    HANDLE handle() const;
    const FCString& name() const;
    DWORD size(DWORD* high) const;
    DWORD seek(int origin, LONG distance);
    DWORD skip(LONG distance) { return seek(1, distance); }
    void setEnd();
    // which: 0 last write, 1 creation, 2 last access; local time unless utc.
    FILETIME* fileTime(int which, bool utc);
    const SYSTEMTIME& systemTime() const;

private:
    // The name to open: the target of a shortcut, or the path as given.
    void takeName(const char* path);
    // Shows the failure with Retry and Cancel; true for Retry.
    bool askRetry(const FCString& message, const char* caption) const;
    // Puts a rewrite in the old file's place.
    void finishRewrite();

    platform::File m_file;
    UxMemFile* m_memory;
    FCString m_name;
    FILETIME m_time;
    SYSTEMTIME m_systemTime;
    int m_exceptionsAtOpen;
    // A write failed: the rewrite is incomplete and must not replace the old file.
    bool m_spoiled;
};
