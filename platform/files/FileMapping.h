// A file mapped into memory (CreateFileMappingA and MapViewOfFile): the file
// is opened by Windows-style path and stays open while the mapping lives.
// Views start at multiples of allocationGranularity. As on Windows an empty
// file cannot be mapped (ERROR_FILE_INVALID). A file that another program
// shortens while it is mapped makes reads past its new end fault: the
// mapping is for the system's own files.
#pragma once

#include "platform/files/FileSystemTypes.h"

#include <cstddef>
#include <cstdint>

namespace platform {

class FileMapping {
public:
    // Windows' granularity, a multiple of every page size Linux uses.
    static constexpr DWORD allocationGranularity = 65536;

    FileMapping() = default;
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // PAGE_READONLY opens an existing file for reading; PAGE_READWRITE or
    // PAGE_WRITECOPY open it for reading and writing and create it when
    // missing (PAGE_WRITECOPY keeps the changes private).
    bool create(const char* path, DWORD protect);
    bool isOpen() const { return m_descriptor >= 0; }
    std::uint64_t size() const { return m_size; }

    // FILE_MAP_READ or FILE_MAP_ALL_ACCESS; length 0 maps up to the end.
    void* mapView(DWORD access, std::uint64_t offset, size_t length);
    static bool unmapView(void* view, size_t length);
    void close();

private:
    int m_descriptor = -1;
    bool m_writable = false;
    bool m_private = false;
    std::uint64_t m_size = 0;
};

} // namespace platform
