// Which windows take composed text from the desktop's input method. A window
// has its own input context, none, or (the default) that of its parent, or
// of its owner for a top-level window; a top-level window without either has
// one. The desktop's text input is on only while the window that receives
// keys has an input context and the process-wide switch of TextInput.h is on.
#pragma once

#include "platform/window/Window.h"

namespace platform {

enum class InputContext { Inherited = 0, Own = 1, None = -1 };

// ImmAssociateContext: gives the window its own context, removes it, or
// makes it follow its parent or owner again. False for a dead window.
bool setInputContext(HWND window, InputContext context);
bool hasInputContext(HWND window);
// Whether text input is wanted now: the switch is on and the window that
// receives keys, when there is one, has an input context.
bool textInputWanted();

} // namespace platform
