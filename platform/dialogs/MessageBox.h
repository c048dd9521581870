// The message box of the system, usable from any thread. Texts are in the
// current code page; the backend receives them in UTF-8. The desktop backend
// plugs in at start-up through setDialogBackend; until then (and always when
// headless) the headless backend answers.
#pragma once

#include "platform/WinTypes.h"

#include <string>

namespace platform {

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // Shows a box with the buttons and icon of flags (MB_*) and returns the
    // answer (ID*). Called on any thread.
    virtual int messageBox(HWND owner, const std::string& textUtf8, const std::string& captionUtf8,
                           UINT flags) = 0;
};

// Makes backend answer every message box from now on; the backend must live
// until the process ends or until it is replaced. nullptr restores the
// headless backend.
void setDialogBackend(DialogBackend* backend);
DialogBackend& dialogBackend();

int messageBox(HWND owner, const char* text, const char* caption, UINT flags);

} // namespace platform
