// Whether the desktop's text input (input methods and composed characters)
// may reach the program's windows at all. With it off, keys still arrive as
// key messages but no characters are composed. On at start; with it on,
// text input follows the input context of the window that receives keys
// (InputContext.h).
#pragma once

namespace platform {

// Any thread; the desktop backend applies it on the main thread when it next
// reads the desktop's events.
void setTextInputEnabled(bool enabled);
bool textInputEnabled();

} // namespace platform
