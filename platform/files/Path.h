// Windows-style paths of the class library and the POSIX paths of the disk.
//
// The class library names files with multibyte text in the current code page,
// "\" as the separator and a drive at the start; the disk has one tree with
// UTF-8 names. The mapping, used at every file call:
//
// - "X:\rest" (any drive letter) is "/rest": every drive is the one root, and
//   a full path of this system is shown with rootDrive ("C:\home\me\game\").
// - "X:rest" (drive-relative) and names without a drive are relative to the
//   process's current directory; "\rest" is "/rest".
// - "\\server\share\rest" (a network name) is "/server/share/rest", where a
//   mount may provide it.
// - "%:" (the first CD drive, when no CD folder is configured) names nothing:
//   the call fails with ERROR_NOT_READY instead of falling back to the root.
// - "\" and "/" both separate; a trail byte 0x5C of a double-byte character
//   never does. Each name is converted to UTF-8. When a name is missing, the
//   folder is searched for one that differs only in letter case (Latin,
//   Greek, Cyrillic and full-width letters), or in characters that the code
//   page cannot hold and shows as "?" (a folder "/home/josé" is
//   "C:\home\jos?" to the class library and is found again under that name).
#pragma once

#include "platform/WinTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

constexpr const char* rootDrive = "C:";

// The POSIX path of a Windows-style path; a trailing separator is kept as
// "/". Empty and "%:" paths give nothing and set the last error.
std::optional<std::string> toPosixPath(const char* windowsPath);

// The Windows-style path of a POSIX path: absolute paths get rootDrive.
std::string toWindowsPath(std::string_view posixPath);

// The process's current directory in Windows style (a trailing separator only
// for the root); nothing, with the last error set, when it cannot be read.
std::optional<std::string> currentDirectory();

// A POSIX path without trailing "/" (the root stays "/").
std::string withoutTrailingSlash(std::string posixPath);

} // namespace platform
