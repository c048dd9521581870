// Files and folders by Windows-style path (see Path.h): attributes, removal,
// folder creation, and the Windows file times. Every call that fails sets the
// calling thread's last error (SystemError.h) to a Windows error number.
//
// Windows semantics kept on top of POSIX:
// - A file whose owner may not write it has FILE_ATTRIBUTE_READONLY; such a
//   file cannot be deleted or opened for writing (ERROR_ACCESS_DENIED), even
//   by a user whom POSIX would let do it.
// - A name that begins with "." is FILE_ATTRIBUTE_HIDDEN; a symbolic link has
//   FILE_ATTRIBUTE_REPARSE_POINT besides the attributes of its target.
// - Removing a folder that is a symbolic link removes the link only.
// Share modes have no POSIX counterpart: files are never locked against
// each other, so ERROR_SHARING_VIOLATION arises only where the system says
// a file is busy (EBUSY, ETXTBSY: a mount point, a running program).
#pragma once

#include "platform/files/FileSystemTypes.h"

#include <ctime>
#include <optional>
#include <string>

namespace platform {

// INVALID_FILE_ATTRIBUTES when the path does not exist.
DWORD fileAttributes(const char* path);
// Only FILE_ATTRIBUTE_READONLY has an effect: it clears or gives back the
// owner's write permission.
bool setFileAttributes(const char* path, DWORD attributes);
bool deleteFile(const char* path);
bool removeDirectory(const char* path);
// ERROR_ALREADY_EXISTS when the name exists.
bool createDirectory(const char* path);

// The file that a symbolic link finally names, in Windows style; nothing when
// path is no link or its target is missing.
std::optional<std::string> linkTarget(const char* path);

// Set the last error (from a Windows number, or from errno for posixPath)
// and give false: the end of every failing call of the file functions.
bool failWith(DWORD error);
bool failWithErrno(const std::string& posixPath);

// The same for a POSIX path that is already resolved.
DWORD posixAttributes(const std::string& posixPath);
// True when the owner's write permission of mode is clear.
bool isReadOnlyMode(unsigned mode);

FILETIME toFileTime(const timespec& time);
FILETIME currentFileTime();
// FileTimeToLocalFileTime (with the offset in force at that time) and
// FileTimeToSystemTime.
bool fileTimeToLocal(const FILETIME& utc, FILETIME& local);
bool fileTimeToSystemTime(const FILETIME& time, SYSTEMTIME& out);
// A file time as the file classes report it: kept in UTC or made local, and
// its calendar fields.
void reportTime(const FILETIME& utc, bool keepUtc, FILETIME& time, SYSTEMTIME& fields);

} // namespace platform
