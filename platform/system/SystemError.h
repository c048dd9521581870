// The calling thread's last system error, as a Windows error number
// (GetLastError). Platform code sets it when a call fails; errno values are
// mapped to the Windows numbers that the system's texts show.
#pragma once

#include "platform/WinTypes.h"

namespace platform {

DWORD lastError();
void setLastError(DWORD code);

// The Windows number for an errno value (ENOENT gives ERROR_FILE_NOT_FOUND).
DWORD errorFromErrno(int error);
// As errorFromErrno, but a missing file whose folder is missing too gives
// ERROR_PATH_NOT_FOUND; posixPath is the path whose access failed.
DWORD errorFromErrno(int error, const char* posixPath);

void setLastErrorFromErrno(int error);
void setLastErrorFromErrno(int error, const char* posixPath);

} // namespace platform
