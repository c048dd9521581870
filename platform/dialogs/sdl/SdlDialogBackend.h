// Message boxes of the desktop backend: SDL2's message box with the buttons,
// icon and default button that the MB_* flags ask for.
#pragma once

#include "platform/dialogs/MessageBox.h"

namespace platform {

class SdlDialogBackend : public DialogBackend {
public:
    int messageBox(HWND owner, const std::string& textUtf8, const std::string& captionUtf8,
                   UINT flags) override;
};

} // namespace platform
