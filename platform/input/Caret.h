// The caret: one per thread, owned by a window of that thread, as Windows
// has it. It is created hidden; showCaret and hideCaret count (each hide
// needs a show). While shown it blinks at the caret blink time, driven by a
// timer of its thread, so it blinks while that thread looks for messages.
// It is drawn as an inverted rectangle over its window's frame that
// painting the window does not erase, and the desktop's input method puts
// its window at it.
#pragma once

#include "platform/window/Window.h"

namespace platform {

// CreateCaret with a solid caret (no bitmap): replaces the thread's caret.
// A width or height of 0 is 1 pixel wide, or the window's client height.
bool createCaret(HWND window, int width, int height);
// False when the thread has no caret.
bool destroyCaret();
// Client coordinates of the caret's window; the caret shows at once there.
bool setCaretPos(int x, int y);
bool getCaretPos(POINT* point);
// window: the caret's window or null (the thread's caret whichever it is).
bool showCaret(HWND window);
bool hideCaret(HWND window);
// Milliseconds between the caret's on and off; 530 at start.
UINT getCaretBlinkTime();
bool setCaretBlinkTime(UINT milliseconds);

// What the blink timer does: the calling thread's shown caret turns on or
// off.
void blinkCaret();
// Whether the calling thread's caret is on the screen now.
bool isCaretDrawn();

} // namespace platform
