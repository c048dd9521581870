/*
 * Keeps one view of a mapped file and moves it only when a request falls outside it. open records
 * the access and the file size and maps a first window; map reuses the view or replaces it; unmap
 * and close release it.
 */
#include "foundation/FCFileMapping.h"

#include "foundation/FCPathName.h"

#include <algorithm>

FCFileMapping::FCFileMapping()
    : m_view(nullptr), m_access(0), m_granularity(platform::FileMapping::allocationGranularity),
      m_rounding(1), m_fileSize(0), m_viewOffset(0), m_viewLength(0) {}

FCFileMapping::~FCFileMapping() {
    close();
}

void FCFileMapping::open(const char* path, DWORD protect) {
    close();
    m_rounding = 1;
    const bool writable = protect & (PAGE_READWRITE | PAGE_WRITECOPY);
    m_access = writable ? FILE_MAP_ALL_ACCESS : FILE_MAP_READ;
    if (!m_mapping.create(FCPathName(path), protect)) {
        return;
    }
    m_fileSize = m_mapping.size();
    // The first window covers at most one granularity unit, or the whole file when that is
    // smaller.
    map(0, DWORD(std::min<std::uint64_t>(m_fileSize, m_granularity)), 0);
}

void* FCFileMapping::mapView(std::uint64_t base, std::uint64_t length) {
    m_view = m_mapping.mapView(m_access, base, size_t(length));
    if (m_view) {
        m_viewOffset = base;
        m_viewLength = length;
    }
    return m_view;
}

void* FCFileMapping::map(DWORD offset, DWORD length, DWORD offsetHigh) {
    const std::uint64_t start = (std::uint64_t(offsetHigh) << 32) | offset;
    if (!isOpen() || start >= m_fileSize) {
        return nullptr;
    }
    const std::uint64_t end = std::min(start + length, m_fileSize);
    // A request lying wholly inside the current view gets a pointer into it without remapping.
    if (m_view && start >= m_viewOffset && end <= m_viewOffset + m_viewLength) {
        return static_cast<char*>(m_view) + (start - m_viewOffset);
    }
    unmap();
    // Views start at a granularity boundary: with 65536, a start of 70000 maps from 65536 and
    // returns the view plus 4464.
    const std::uint64_t base = start - start % m_granularity;
    std::uint64_t viewLength = std::max<std::uint64_t>(end - base, 1);
    if (m_rounding > 1) {
        // Rounding gives the next multiple strictly above the length, clipped at the file's end:
        // unit 4096 turns 100 into 4096 and 4096 into 8192.
        viewLength = std::min((viewLength / m_rounding + 1) * m_rounding, m_fileSize - base);
    }
    char* view = static_cast<char*>(mapView(base, viewLength));
    return view ? view + (start - base) : nullptr;
}

void* FCFileMapping::mapAll() {
    if (!isOpen()) {
        return nullptr;
    }
    unmap();
    return mapView(0, m_fileSize);
}

void FCFileMapping::unmap() {
    platform::FileMapping::unmapView(m_view, size_t(m_viewLength));
    m_view = nullptr;
    m_viewOffset = 0;
    m_viewLength = 0;
}

void FCFileMapping::close() {
    unmap();
    m_mapping.close();
}
