#pragma once

#include "foundation/FCPathName.h"
#include "platform/files/FileSearch.h"
#include "platform/files/FileSystemTypes.h"

// The entries of one folder that match a wildcard pattern ("C:\dir\*.*"),
// as full paths; a folder's path ends in "\". Names that begin with "." are
// passed over.
class FCFileEnumeration {
public:
    FCFileEnumeration();
    virtual ~FCFileEnumeration();
    FCFileEnumeration(const FCFileEnumeration&) = delete;
    FCFileEnumeration& operator=(const FCFileEnumeration&) = delete;

    void open(const char* pattern);
    bool next();
    FCString& current() { return m_current; }
    const WIN32_FIND_DATAA& findData() const { return m_data; }
    void close();

private:
    // The next entry of the search, whatever its name.
    bool step();

    FCPathName m_pattern;
    FCString m_current;
    platform::FileSearch m_search;
    bool m_searching;
    WIN32_FIND_DATAA m_data;
};
