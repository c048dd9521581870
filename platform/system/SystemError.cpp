/*
 * Keeps a per-thread last error code and maps errno values to Windows error numbers. The path
 * overload turns ENOENT into ERROR_PATH_NOT_FOUND when the path's parent folder is missing,
 * checked with stat; the setters store the mapped result.
 */
#include "platform/system/SystemError.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace platform {

namespace {

// thread_local, so each thread sees only its own errors; starts as ERROR_SUCCESS.
thread_local DWORD t_lastError = ERROR_SUCCESS;

bool parentFolderExists(const char* posixPath) {
    std::string path(posixPath);
    // Trailing slashes are trimmed, keeping a lone "/": "/tmp/x/" becomes "/tmp/x", whose parent
    // is "/tmp".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        // A path with no slash lies in the working folder, which counts as existing.
        return true;
    }
    // "/a" has its slash at 0, so its parent is the root.
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    struct stat status;
    // An existing parent that is not a folder counts as missing.
    return stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

DWORD lastError() {
    return t_lastError;
}

void setLastError(DWORD code) {
    t_lastError = code;
}

DWORD errorFromErrno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case ENOSYS:
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case EIO:
        return ERROR_IO_DEVICE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    default:
        // Any errno not listed gives ERROR_GEN_FAILURE.
        return ERROR_GEN_FAILURE;
    }
}

DWORD errorFromErrno(int error, const char* posixPath) {
    // Only ENOENT with a path is refined; every other case maps as without a path.
    if (error == ENOENT && posixPath && !parentFolderExists(posixPath)) {
        return ERROR_PATH_NOT_FOUND;
    }
    return errorFromErrno(error);
}

void setLastErrorFromErrno(int error) {
    t_lastError = errorFromErrno(error);
}

void setLastErrorFromErrno(int error, const char* posixPath) {
    t_lastError = errorFromErrno(error, posixPath);
}

} // namespace platform
