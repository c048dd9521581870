/*
 * first reads a whole folder at once. It splits the pattern into folder and last name, converts
 * each entry name from UTF-8 to the code page, keeps those that match, sorts them and returns the
 * first. next walks that list and stats each entry as it is returned, skipping ones that have
 * gone. Matching works on upper-cased copies and steps by character with charNext, so a
 * double-byte character is compared and skipped as one unit.
 */
#include "platform/files/FileSearch.h"

#include "platform/text/CodePage.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Path.h"
#include "platform/system/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {
namespace {

bool sameCharacter(const char* a, const char* b) {
    const int size = charSize(a);
    // Byte lengths are compared first, so a double-byte character never matches a single-byte one.
    return size == charSize(b) && std::memcmp(a, b, size_t(size)) == 0;
}

// Both texts are in upper case.
bool matchFrom(const char* pattern, const char* name) {
    while (*pattern) {
        if (*pattern == '*') {
            while (*pattern == '*') {
                ++pattern;
            }
            // Backtracks: the rest of the pattern is tried at every position of name, the end
            // included. "A*C" against "ABC" tries "C" at "BC", then at "C".
            for (const char* rest = name;; rest = charNext(rest)) {
                if (matchFrom(pattern, rest)) {
                    return true;
                }
                if (!*rest) {
                    return false;
                }
            }
        }
        // "?" takes exactly one character, so it fails at the end of name.
        if (!*name || (*pattern != '?' && !sameCharacter(pattern, name))) {
            return false;
        }
        pattern = charNext(pattern);
        name = charNext(name);
    }
    // With the pattern used up, a match needs name used up too.
    return !*name;
}

// Where the last name of a Windows-style path begins (after the last
// separator that is not a trail byte).
const char* lastName(const char* path) {
    const char* name = path;
    // Steps by character, so a trail byte equal to a separator is not taken for one.
    for (const char* p = path; *p; p = charNext(p)) {
        if (*p == '\\' || *p == '/') {
            name = p + 1;
        }
    }
    return name;
}

bool dotsFirstThenName(const std::string& a, const std::string& b) {
    const bool aDots = a == "." || a == "..";
    const bool bDots = b == "." || b == "..";
    if (aDots != bDots) {
        return aDots;
    }
    const int order = compareIgnoreCase(a.c_str(), b.c_str());
    // Byte order breaks ties, so names that differ only in case still sort the same way every
    // time.
    return order != 0 ? order < 0 : a < b;
}

} // namespace

bool matchesWildcard(const char* pattern, const char* name) {
    const std::string upperPattern = mapCase(pattern, LCMAP_UPPERCASE);
    const std::string upperName = mapCase(name, LCMAP_UPPERCASE);
    if (matchFrom(upperPattern.c_str(), upperName.c_str())) {
        return true;
    }
    const size_t length = upperPattern.size();
    const bool endsWithDotStar = length >= 2 && upperPattern.compare(length - 2, 2, ".*") == 0;
    // "README" against "*.*": the first try fails for lack of a dot, then "*" alone is matched.
    // The dot test looks at the name as given.
    return endsWithDotStar && !std::strchr(name, '.') &&
           matchFrom(upperPattern.substr(0, length - 2).c_str(), upperName.c_str());
}

bool FileSearch::first(const char* pattern, WIN32_FIND_DATAA& data) {
    close();
    const char* wildcard = lastName(pattern);
    const std::string folder(pattern, wildcard);
    const auto posix =
        folder.empty() ? std::optional<std::string>("./") : toPosixPath(folder.c_str());
    if (!posix) {
        return false;
    }
    DIR* dir = ::opendir(posix->c_str());
    if (!dir) {
        const int error = errno;
        // A missing folder gives ERROR_PATH_NOT_FOUND, not ERROR_FILE_NOT_FOUND.
        setLastError(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                         : errorFromErrno(error));
        return false;
    }
    m_folder = posix->back() == '/' ? *posix : *posix + "/";
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = fromUtf8(entry->d_name);
        // The size limit keeps the name and its terminator within cFileName, which fill copies
        // into without a further check.
        if (name.size() < size_t(MAX_PATH - 1) && matchesWildcard(wildcard, name.c_str())) {
            // The UTF-8 form is kept for stat in fill; the converted one is what callers see.
            m_entries.push_back(Entry{std::move(name), entry->d_name});
        }
    }
    ::closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return dotsFirstThenName(a.name, b.name); });
    if (m_entries.empty()) {
        setLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    // next can still fail with ERROR_NO_MORE_FILES if every matched entry has gone.
    return next(data);
}

bool FileSearch::next(WIN32_FIND_DATAA& data) {
    while (m_next < m_entries.size()) {
        // fill always advances m_next, so this loop ends.
        if (fill(data)) {
            return true;
        }
    }
    setLastError(ERROR_NO_MORE_FILES);
    return false;
}

// Fills data from the next entry and moves on; false when the entry has
// gone since the folder was read.
bool FileSearch::fill(WIN32_FIND_DATAA& data) {
    const Entry& entry = m_entries[m_next++];
    const std::string path = m_folder + entry.onDisk;
    struct stat info;
    const DWORD attributes = posixAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0)) {
        return false;
    }
    data = WIN32_FIND_DATAA{};
    data.dwFileAttributes = attributes;
    // stat has no birth time, so the modification time stands in for creation.
    data.ftCreationTime = toFileTime(info.st_mtim);
    data.ftLastAccessTime = toFileTime(info.st_atim);
    data.ftLastWriteTime = toFileTime(info.st_mtim);
    data.nFileSizeHigh = DWORD(std::uint64_t(info.st_size) >> 32);
    data.nFileSizeLow = DWORD(info.st_size);
    std::memcpy(data.cFileName, entry.name.c_str(), entry.name.size() + 1);
    return true;
}

void FileSearch::close() {
    // The folder was closed in first, so close only drops the list.
    m_folder.clear();
    m_entries.clear();
    m_next = 0;
}

} // namespace platform
