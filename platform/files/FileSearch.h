// FindFirstFileA and FindNextFileA: the entries of one folder whose names
// match a Windows wildcard. The pattern is a Windows-style path whose last
// name may hold "*" (any run of characters) and "?" (one character); letters
// match without regard to case (full-width, Greek and Cyrillic ones too), a
// double-byte character counts as one, and a
// final ".*" also matches a name without a dot ("*.*" matches every name).
// Entries come sorted by name, letter case ignored, "." and ".." first.
#pragma once

#include "platform/files/FileSystemTypes.h"

#include <string>
#include <vector>

namespace platform {

bool matchesWildcard(const char* pattern, const char* name);

class FileSearch {
public:
    // Starts a search and gives its first entry; false (last error
    // ERROR_FILE_NOT_FOUND, or the folder's error) when nothing matches.
    bool first(const char* pattern, WIN32_FIND_DATAA& data);
    // The next entry; false with ERROR_NO_MORE_FILES at the end.
    bool next(WIN32_FIND_DATAA& data);
    void close();

private:
    bool fill(WIN32_FIND_DATAA& data);

    std::string m_folder; // POSIX, with a trailing "/"
    struct Entry {
        std::string name;   // in the current code page
        std::string onDisk; // UTF-8
    };
    std::vector<Entry> m_entries;
    size_t m_next = 0;
};

} // namespace platform
