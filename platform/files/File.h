// One open file, opened by Windows-style path (Path.h) with the Windows
// access, creation and attribute numbers. Failures set the last error.
//
// A file created with CREATE_ALWAYS for writing replaces the old one
// atomically: the bytes go to a hidden new file beside it, which takes the
// old one's place when the file is closed; abandon() drops it instead, so an
// interrupted writer leaves the old file as it was. A folder cannot be opened
// as a file (ERROR_ACCESS_DENIED), nor a read-only file for writing.
#pragma once

#include "platform/files/FileSystemTypes.h"

#include <string>

namespace platform {

class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // share is accepted and has no effect (see FileSystem.h).
    bool open(const char* path, DWORD access, DWORD share, DWORD disposition);
    bool isOpen() const { return m_descriptor >= 0; }
    // The descriptor, -1 when closed.
    int descriptor() const { return m_descriptor; }

    // done receives the bytes transferred; a read at the end gives 0 and true.
    bool read(void* buffer, DWORD count, DWORD& done);
    bool write(const void* buffer, DWORD count, DWORD& done);
    // SetFilePointer: the low 32 bits of the new position, or
    // INVALID_SET_FILE_POINTER.
    DWORD seek(LONG distance, DWORD origin);
    // GetFileSize: the low 32 bits; high receives the rest when given.
    DWORD size(DWORD* high) const;
    bool setEnd();
    bool times(FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) const;

    // Closes; a replacement takes the old file's place now. False (with the
    // last error) when its bytes could not be made durable or it could not
    // take the place: it is then kept, for close to be tried again or for
    // abandon to drop it.
    bool close();
    // Closes; a replacement is dropped and the old file stays.
    void abandon();

private:
    bool openReplacement(const std::string& posixPath, int accessFlags);
    void reset();

    int m_descriptor = -1;
    std::string m_replaced;    // the file that a replacement will take the place of
    std::string m_replacement; // the new file written in its stead
};

} // namespace platform
