/*
 * Maps Windows-style file calls onto POSIX. Each call converts the path with toPosixPath, acts
 * through stat, chmod, unlink, rmdir or mkdir, and turns errno into a Windows last error.
 * Attributes are derived, not stored: hidden comes from a leading dot, read-only from the owner
 * write bit, and reparse point from a symbolic link. The time helpers convert between timespec and
 * FILETIME, which counts 100-nanosecond ticks from 1601.
 */
#include "platform/files/FileSystem.h"

#include "platform/files/Path.h"
#include "platform/system/SystemError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Seconds between 1 January 1601 and 1 January 1970.
constexpr std::uint64_t epochDifference = 11644473600ULL;
constexpr std::uint64_t ticksPerSecond = 10000000ULL;

std::uint64_t ticksOf(const FILETIME& time) {
    // High 1 and low 2 give 0x100000002.
    return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME fromTicks(std::uint64_t ticks) {
    return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

bool isHiddenName(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A last name that starts with a dot is hidden, unless the whole path is "." or "..".
    return start < path.size() && path[start] == '.' && path != "." && path != "..";
}

} // namespace

bool failWith(DWORD error) {
    setLastError(error);
    return false;
}

bool failWithErrno(const std::string& posixPath) {
    setLastErrorFromErrno(errno, posixPath.c_str());
    return false;
}

bool isReadOnlyMode(unsigned mode) {
    // Only the owner's write bit decides, whatever the group and other bits are.
    return (mode & S_IWUSR) == 0;
}

DWORD posixAttributes(const std::string& posixPath) {
    const std::string name = withoutTrailingSlash(posixPath);
    struct stat link;
    // The trailing slash is dropped because lstat of a path ending in "/" reaches the link's
    // target.
    const bool isLink = ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    DWORD attributes = isLink ? FILE_ATTRIBUTE_REPARSE_POINT : 0;
    if (isHiddenName(name)) {
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    struct stat target;
    if (::stat(posixPath.c_str(), &target) == 0) {
        attributes |= S_ISDIR(target.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
        attributes |= isReadOnlyMode(target.st_mode) ? FILE_ATTRIBUTE_READONLY : 0;
    } else if (!isLink) {
        // A link whose target is gone still exists as a name.
        setLastErrorFromErrno(errno, posixPath.c_str());
        return INVALID_FILE_ATTRIBUTES;
    }
    // A file with no other attribute gets FILE_ATTRIBUTE_NORMAL.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD fileAttributes(const char* path) {
    const auto posix = toPosixPath(path);
    return posix ? posixAttributes(*posix) : INVALID_FILE_ATTRIBUTES;
}

bool setFileAttributes(const char* path, DWORD attributes) {
    const auto posix = toPosixPath(path);
    struct stat info;
    if (!posix) {
        return false;
    }
    if (::stat(posix->c_str(), &info) != 0) {
        return failWithErrno(*posix);
    }
    // Setting read-only clears all three write bits; clearing it restores only the owner's. 0664
    // becomes 0444, then 0644. Other attributes are ignored.
    const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY)
                            ? info.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)
                            : info.st_mode | S_IWUSR;
    // The mask drops the file-type bits that st_mode carries.
    return ::chmod(posix->c_str(), mode & 07777) == 0 || failWithErrno(*posix);
}

bool deleteFile(const char* path) {
    const auto posix = toPosixPath(path);
    struct stat info;
    if (!posix) {
        return false;
    }
    if (::lstat(posix->c_str(), &info) != 0) {
        return failWithErrno(*posix);
    }
    // lstat means a link is removed as itself, even when its target is read-only.
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && isReadOnlyMode(info.st_mode))) {
        return failWith(ERROR_ACCESS_DENIED);
    }
    return ::unlink(posix->c_str()) == 0 || failWithErrno(*posix);
}

bool removeDirectory(const char* path) {
    const auto posix = toPosixPath(path);
    struct stat info;
    if (!posix) {
        return false;
    }
    const std::string name = withoutTrailingSlash(*posix);
    if (::lstat(name.c_str(), &info) != 0) {
        return failWithErrno(name);
    }
    // A link to a folder is removed as a link, and its target stays.
    if (S_ISLNK(info.st_mode)) {
        return ::unlink(name.c_str()) == 0 || failWithErrno(name);
    }
    if (!S_ISDIR(info.st_mode)) {
        return failWith(ERROR_DIRECTORY);
    }
    return ::rmdir(name.c_str()) == 0 || failWithErrno(name);
}

bool createDirectory(const char* path) {
    const auto posix = toPosixPath(path);
    if (!posix) {
        return false;
    }
    if (::mkdir(posix->c_str(), 0777) == 0) {
        return true;
    }
    // EEXIST gives ERROR_ALREADY_EXISTS, whether the existing entry is a folder or a file.
    return errno == EEXIST ? failWith(ERROR_ALREADY_EXISTS) : failWithErrno(*posix);
}

std::optional<std::string> linkTarget(const char* path) {
    const auto posix = toPosixPath(path);
    struct stat info;
    char target[PATH_MAX];
    if (!posix || ::lstat(withoutTrailingSlash(*posix).c_str(), &info) != 0 ||
        !S_ISLNK(info.st_mode)) {
        return std::nullopt;
    }
    // realpath resolves the whole chain of links to the final target.
    if (!::realpath(posix->c_str(), target)) {
        setLastErrorFromErrno(errno, posix->c_str());
        return std::nullopt;
    }
    return toWindowsPath(target);
}

FILETIME toFileTime(const timespec& time) {
    // tv_sec 0 gives 11644473600 seconds, which is 116444736000000000 ticks.
    const std::uint64_t seconds = std::uint64_t(time.tv_sec + std::int64_t(epochDifference));
    return fromTicks(seconds * ticksPerSecond + std::uint64_t(time.tv_nsec) / 100);
}

FILETIME currentFileTime() {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return toFileTime(now);
}

bool fileTimeToLocal(const FILETIME& utc, FILETIME& local) {
    const std::uint64_t ticks = ticksOf(utc);
    // Whole seconds are enough to find the zone offset in effect at that moment.
    const time_t seconds = time_t(ticks / ticksPerSecond) - time_t(epochDifference);
    tm broken;
    if (!::localtime_r(&seconds, &broken)) {
        return failWith(ERROR_INVALID_PARAMETER);
    }
    // An offset of +3600 seconds adds 36000000000 ticks.
    local = fromTicks(ticks +
                      std::uint64_t(std::int64_t(broken.tm_gmtoff) * std::int64_t(ticksPerSecond)));
    return true;
}

bool fileTimeToSystemTime(const FILETIME& time, SYSTEMTIME& out) {
    const std::uint64_t ticks = ticksOf(time);
    // A FILETIME of 2^63 ticks or more is refused.
    if (ticks >> 63) {
        return failWith(ERROR_INVALID_PARAMETER);
    }
    const time_t seconds = time_t(ticks / ticksPerSecond) - time_t(epochDifference);
    tm broken;
    if (!::gmtime_r(&seconds, &broken)) {
        return failWith(ERROR_INVALID_PARAMETER);
    }
    // The remainder of ticks over 10000 gives milliseconds: a remainder of 12345678 ticks gives
    // 1234.
    out = SYSTEMTIME{WORD(broken.tm_year + 1900), WORD(broken.tm_mon + 1),
                     WORD(broken.tm_wday),        WORD(broken.tm_mday),
                     WORD(broken.tm_hour),        WORD(broken.tm_min),
                     WORD(broken.tm_sec),         WORD(ticks % ticksPerSecond / 10000)};
    return true;
}

// Both outputs are always filled: a failed local conversion gives a zero FILETIME, and failed
// fields are zeroed.
void reportTime(const FILETIME& utc, bool keepUtc, FILETIME& time, SYSTEMTIME& fields) {
    time = utc;
    if (!keepUtc && !fileTimeToLocal(utc, time)) {
        time = FILETIME{};
    }
    if (!fileTimeToSystemTime(time, fields)) {
        fields = SYSTEMTIME{};
    }
}

} // namespace platform
