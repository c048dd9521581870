/*
 * Lists a folder's matches one call at a time: open stores the pattern, the first next starts the
 * search and later calls continue it, and close ends a running search so that open can start over.
 */
#include "foundation/FCFileEnumeration.h"

#include <cstring>

FCFileEnumeration::FCFileEnumeration() : m_current(512), m_searching(false), m_data{} {}

FCFileEnumeration::~FCFileEnumeration() {
    close();
}

void FCFileEnumeration::open(const char* pattern) {
    close();
    m_pattern.set(pattern);
}

bool FCFileEnumeration::step() {
    if (m_searching) {
        return m_search.next(m_data);
    }
    m_searching = m_search.first(m_pattern, m_data);
    return m_searching;
}

bool FCFileEnumeration::next() {
    bool found = step();
    // Dot names are skipped here, after step, so the skipping covers the first entry of a search
    // too.
    while (found && m_data.cFileName[0] == '.') {
        found = m_search.next(m_data);
    }
    if (!found) {
        return false;
    }
    if (m_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        std::strcat(m_data.cFileName, "\\");
    }
    // The pattern's folder plus the found name makes the full path: C:\dir\*.* and a folder sub
    // give C:\dir\sub\.
    m_pattern.getDirectory(m_current, true);
    m_current.append(m_data.cFileName);
    return true;
}

void FCFileEnumeration::close() {
    if (m_searching) {
        m_search.close();
    }
    m_searching = false;
}
