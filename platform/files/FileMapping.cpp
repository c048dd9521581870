/*
 * Opens the file once in create and keeps its descriptor, its size, and whether views may write
 * and must be private. mapView maps ranges of that descriptor with mmap. close drops only the
 * descriptor; views already mapped stay until unmapView.
 */
#include "platform/files/FileMapping.h"

#include "platform/files/FileSystem.h"
#include "platform/files/Path.h"
#include "platform/system/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
FileMapping::~FileMapping() {
    close();
}

bool FileMapping::create(const char* path, DWORD protect) {
    close();
    const auto posix = toPosixPath(path);
    if (!posix) {
        return false;
    }
    const bool writable = protect & (PAGE_READWRITE | PAGE_WRITECOPY);
    struct stat info;
    // A read-only file (no owner write bit) is refused for writable protections before any open.
    if (writable && ::stat(posix->c_str(), &info) == 0 && isReadOnlyMode(info.st_mode)) {
        return failWith(ERROR_ACCESS_DENIED);
    }
    const int descriptor =
        ::open(posix->c_str(), (writable ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return failWithErrno(*posix);
    }
    const bool statted = ::fstat(descriptor, &info) == 0;
    // An empty file gives ERROR_FILE_INVALID and a folder gives ERROR_ACCESS_DENIED. A writable
    // create of a missing file makes it empty and so ends here.
    if (!statted || !S_ISREG(info.st_mode) || info.st_size == 0) {
        ::close(descriptor);
        return failWith(statted && S_ISDIR(info.st_mode) ? ERROR_ACCESS_DENIED
                                                         : ERROR_FILE_INVALID);
    }
    m_descriptor = descriptor;
    m_writable = writable;
    m_private = protect & PAGE_WRITECOPY;
    m_size = std::uint64_t(info.st_size);
    return true;
}

void* FileMapping::mapView(DWORD access, std::uint64_t offset, size_t length) {
    if (!isOpen() || offset >= m_size) {
        setLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Any access other than FILE_MAP_READ counts as writing.
    const bool writes = access != FILE_MAP_READ;
    if (writes && !m_writable) {
        setLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Length 0 maps from offset to the end: size 200000 with offset 65536 maps 134464 bytes.
    const size_t bytes = length ? length : size_t(m_size - offset);
    void* view = ::mmap(nullptr, bytes, writes ? PROT_READ | PROT_WRITE : PROT_READ,
                        m_private ? MAP_PRIVATE : MAP_SHARED, m_descriptor, off_t(offset));
    if (view == MAP_FAILED) {
        setLastError(errorFromErrno(errno));
        return nullptr;
    }
    return view;
}

bool FileMapping::unmapView(void* view, size_t length) {
    // length must match the mapped length; a null view gives false.
    return view && ::munmap(view, length) == 0;
}

void FileMapping::close() {
    if (isOpen()) {
        ::close(m_descriptor);
    }
    m_descriptor = -1;
    m_writable = false;
    m_private = false;
    m_size = 0;
}

} // namespace platform
