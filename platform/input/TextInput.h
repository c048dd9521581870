// Whether the desktop's text input (input methods and composed characters)
// reaches the game's windows. With it off, keys still arrive as key messages
// but no characters are composed. On at start.
#pragma once

namespace platform {

// Any thread; the desktop backend applies it on the main thread when it next
// reads the desktop's events.
void setTextInputEnabled(bool enabled);
bool textInputEnabled();

} // namespace platform
