#pragma once

#include "platform/files/FileMapping.h"
#include "platform/files/FileSystemTypes.h"

#include <cstdint>

// A file mapped into memory through a moving window (the view), for readers
// that stream through a file: a request inside the current view costs
// nothing, views start at granularity boundaries, and a rounding unit makes
// each new view larger than the request. Offsets and lengths are checked
// against the whole file, the high word of the offset included.
class FCFileMapping {
public:
    FCFileMapping();
    virtual ~FCFileMapping();
    FCFileMapping(const FCFileMapping&) = delete;
    FCFileMapping& operator=(const FCFileMapping&) = delete;

    // PAGE_READONLY, PAGE_READWRITE or PAGE_WRITECOPY (the last two create a
    // missing file). Maps the first window; a file that cannot be mapped (an
    // empty one among them) leaves the object closed.
    void open(const char* path, DWORD protect);
    void openRead(const char* path) { open(path, PAGE_READONLY); }
    void setRounding(int unit) { m_rounding = unit > 0 ? DWORD(unit) : 1; }

    // The byte at offset, mapping a new view when needed; null when closed,
    // beyond the end or refused.
    void* map(DWORD offset, DWORD length, DWORD offsetHigh = 0);
    void* mapAll();
    void unmap();
    void close();

    bool isOpen() const { return m_mapping.isOpen(); }
    void* view() const { return m_view; }
    std::uint64_t viewOffset() const { return m_viewOffset; }
    std::uint64_t viewLength() const { return m_viewLength; }
    std::uint64_t fileSize() const { return m_fileSize; }
    DWORD granularity() const { return m_granularity; }

private:
    void* mapView(std::uint64_t base, std::uint64_t length);

    platform::FileMapping m_mapping;
    void* m_view;
    DWORD m_access;
    DWORD m_granularity;
    DWORD m_rounding;
    std::uint64_t m_fileSize;
    std::uint64_t m_viewOffset;
    std::uint64_t m_viewLength;
};
