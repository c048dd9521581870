/*
 * Implements File over a POSIX descriptor, turning Windows access and disposition numbers into
 * open flags and errno values into Windows last errors. Writing with CREATE_ALWAYS takes its own
 * path. openReplacement makes a hidden sibling with O_EXCL and records both names; writes go to
 * it, and close fsyncs it and renames it over the target. reset is the end state of every close
 * path: no descriptor and no names. The destructor falls back to abandon when close fails.
 */
#include "platform/files/File.h"

#include "platform/files/FileSystem.h"
#include "platform/files/Path.h"
#include "platform/system/SystemError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

int accessFlags(DWORD access) {
    const bool reads = access & GENERIC_READ;
    const bool writes = access & GENERIC_WRITE;
    // Only the two GENERIC bits count: write alone gives O_WRONLY, both give O_RDWR, and anything
    // else, no bits included, gives O_RDONLY.
    return writes ? (reads ? O_RDWR : O_WRONLY) : O_RDONLY;
}

// The open flags of a disposition; -1 for an unknown one.
int creationFlags(DWORD disposition) {
    // open uses this mapping for CREATE_ALWAYS only when access lacks GENERIC_WRITE.
    switch (disposition) {
    case CREATE_NEW:
        return O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
        return 0;
    case OPEN_ALWAYS:
        return O_CREAT;
    case TRUNCATE_EXISTING:
        return O_TRUNC;
    default:
        return -1;
    }
}

// A transfer that the open descriptor's access does not allow is refused
// access, as on Windows.
bool failTransfer(int error) {
    // EBADF here means the descriptor was opened without the direction asked for, such as a write
    // on an O_RDONLY file.
    return failWith(error == EBADF ? ERROR_ACCESS_DENIED : errorFromErrno(error));
}

// A present read-only file may not be written, whoever asks.
bool refusesWriting(const std::string& posixPath) {
    struct stat info;
    // A missing file or a folder is not refused here, which leaves open to report its own error.
    return ::stat(posixPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           isReadOnlyMode(info.st_mode);
}

// The file that a path names: the target when it is a symbolic link.
std::string followLink(const std::string& posixPath) {
    char resolved[PATH_MAX];
    struct stat info;
    if (::lstat(posixPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        ::realpath(posixPath.c_str(), resolved)) {
        return resolved;
    }
    return posixPath;
}

// A hidden name beside path: ".name.XXXXXX.new", the name shortened so that
// the whole stays within the length a folder entry may have.
std::string replacementName(const std::string& posixPath, std::mt19937& random) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const size_t slash = posixPath.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The name is cut to NAME_MAX - 12 bytes, since the two dots, six letters and ".new" add 12.
    std::string name =
        posixPath.substr(0, start) + "." + posixPath.substr(start, NAME_MAX - 12) + ".";
    for (int i = 0; i < 6; ++i) {
        name += letters[random() % (sizeof letters - 1)];
    }
    return name + ".new";
}

} // namespace

File::~File() {
    // If close cannot install the replacement, abandon removes it, so no hidden file outlives the
    // object.
    if (!close()) {
        abandon();
    }
}

bool File::open(const char* path, DWORD access, DWORD share, DWORD disposition) {
    // A file already held is closed first, so a pending replacement is installed before the new
    // open.
    close();
    const auto posix = toPosixPath(path);
    const int creation = creationFlags(disposition);
    if (!posix) {
        return false;
    }
    if (creation < 0) {
        return failWith(ERROR_INVALID_PARAMETER);
    }
    // A new file cannot be read-only yet; an existing one makes CREATE_NEW fail.
    if ((access & GENERIC_WRITE) && disposition != CREATE_NEW && refusesWriting(*posix)) {
        return failWith(ERROR_ACCESS_DENIED);
    }
    if (disposition == CREATE_ALWAYS && (access & GENERIC_WRITE)) {
        // The link's target gets the replacement, so a symbolic link stays a link.
        return openReplacement(followLink(*posix), accessFlags(access));
    }
    m_descriptor = ::open(posix->c_str(), accessFlags(access) | creation | O_CLOEXEC, 0666);
    if (m_descriptor < 0) {
        return failWithErrno(*posix);
    }
    struct stat info;
    // open succeeds on a folder opened for reading, so fstat checks afterwards and reset closes it
    // again.
    if (::fstat(m_descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
        reset();
        return failWith(ERROR_ACCESS_DENIED);
    }
    return true;
}

bool File::openReplacement(const std::string& posixPath, int flags) {
    struct stat old;
    const bool exists = ::stat(posixPath.c_str(), &old) == 0;
    // A folder is refused before any file is made.
    if (exists && S_ISDIR(old.st_mode)) {
        return failWith(ERROR_ACCESS_DENIED);
    }
    std::mt19937 random(std::random_device{}());
    // A name clash (EEXIST) tries a new random name, up to 16 times; any other error stops at
    // once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = replacementName(posixPath, random);
        m_descriptor = ::open(name.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_descriptor >= 0) {
            if (exists) {
                ::fchmod(m_descriptor, old.st_mode & 07777);
            }
            // A non-empty m_replacement is what close and abandon test to know a replacement is
            // held.
            m_replaced = posixPath;
            m_replacement = name;
            return true;
        }
        if (errno != EEXIST) {
            return failWithErrno(name);
        }
    }
    return failWith(ERROR_FILE_EXISTS);
}

bool File::read(void* buffer, DWORD count, DWORD& done) {
    done = 0;
    if (!isOpen()) {
        return failWith(ERROR_INVALID_HANDLE);
    }
    // Short reads are continued until count bytes or end of file: count 100 with 40 bytes left
    // ends with done 40 and true.
    while (done < count) {
        const ssize_t got = ::read(m_descriptor, static_cast<char*>(buffer) + done, count - done);
        if (got == 0) {
            break;
        }
        if (got < 0 && errno != EINTR) {
            return failTransfer(errno);
        }
        // An interrupted read (got -1, EINTR) adds nothing and is retried.
        done += got > 0 ? DWORD(got) : 0;
    }
    return true;
}

bool File::write(const void* buffer, DWORD count, DWORD& done) {
    done = 0;
    if (!isOpen()) {
        return failWith(ERROR_INVALID_HANDLE);
    }
    // Partial writes are continued until all count bytes are written.
    while (done < count) {
        const ssize_t put =
            ::write(m_descriptor, static_cast<const char*>(buffer) + done, count - done);
        if (put < 0 && errno != EINTR) {
            return failTransfer(errno);
        }
        done += put > 0 ? DWORD(put) : 0;
    }
    return true;
}

DWORD File::seek(LONG distance, DWORD origin) {
    // origin indexes this table directly once the range check below has passed.
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin > FILE_END) {
        setLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t position = ::lseek(m_descriptor, distance, whence[origin]);
    if (position < 0) {
        // lseek gives EINVAL for a position before the start, reported as ERROR_NEGATIVE_SEEK.
        setLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : errorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    // Only the low 32 bits return: a position of 0x140000000 gives 0x40000000.
    return DWORD(position);
}

DWORD File::size(DWORD* high) const {
    struct stat info;
    if (::fstat(m_descriptor, &info) != 0) {
        setLastError(errorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    // st_size 0x123456789 gives high 1, and the call returns 0x23456789.
    if (high) {
        *high = DWORD(std::uint64_t(info.st_size) >> 32);
    }
    return DWORD(info.st_size);
}

bool File::setEnd() {
    const off_t position = ::lseek(m_descriptor, 0, SEEK_CUR);
    // ftruncate at the current position shortens the file or extends it to there.
    if (position < 0 || ::ftruncate(m_descriptor, position) != 0) {
        return failWith(errorFromErrno(errno));
    }
    return true;
}

bool File::times(FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) const {
    struct statx info;
    // statx on the descriptor itself (empty path with AT_EMPTY_PATH) asks for the birth time;
    // stx_mask says whether the filesystem supplied it.
    if (::statx(m_descriptor, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        return failWith(errorFromErrno(errno));
    }
    auto fileTime = [](const statx_timestamp& stamp) {
        return toFileTime(timespec{time_t(stamp.tv_sec), long(stamp.tv_nsec)});
    };
    if (creation) {
        // Without a birth time the last change of contents is the best guess.
        *creation = fileTime((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
    }
    if (lastAccess) {
        *lastAccess = fileTime(info.stx_atime);
    }
    if (lastWrite) {
        *lastWrite = fileTime(info.stx_mtime);
    }
    return true;
}

bool File::close() {
    // A plain file only needs its descriptor closed.
    if (m_replacement.empty()) {
        reset();
        return true;
    }
    if (isOpen()) {
        // On failure the descriptor and both names are kept, so close can be retried or abandon
        // can drop the file.
        if (::fsync(m_descriptor) != 0) {
            setLastError(errorFromErrno(errno));
            return false;
        }
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    // On a retry after a failed rename, the descriptor is already closed, so only the rename is
    // tried again.
    if (::rename(m_replacement.c_str(), m_replaced.c_str()) != 0) {
        setLastError(errorFromErrno(errno));
        return false;
    }
    reset();
    return true;
}

void File::abandon() {
    if (!m_replacement.empty()) {
        ::unlink(m_replacement.c_str());
    }
    reset();
}

void File::reset() {
    if (isOpen()) {
        ::close(m_descriptor);
    }
    m_descriptor = -1;
    m_replaced.clear();
    m_replacement.clear();
}

} // namespace platform
