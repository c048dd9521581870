// The desktop's input turned into window messages, the same way for every
// backend: the mouse goes to the window under it (or to the capture), keys
// to the focus window, the close box and the minimise and restore buttons
// become system commands of the top-level window.
#pragma once

#include "platform/window/Window.h"

#include <string>

namespace platform::windowInput {

// Points are in the client coordinates of the top-level window.
void mouseMove(HWND topLevel, POINT point, WPARAM keys);
// message: WM_LBUTTONDOWN … WM_MBUTTONUP, or WM_XBUTTONDOWN and WM_XBUTTONUP
// with XBUTTON1 or XBUTTON2 in the high word of keys.
void mouseButton(HWND topLevel, POINT point, UINT message, WPARAM keys);
// delta: WHEEL_DELTA per notch, positive away from the user.
void mouseWheel(HWND topLevel, POINT point, int delta, WPARAM keys);
void key(int virtualKey, bool down, bool system);
// Text in the current code page: the result of a running composition, else
// its characters for the window that receives keys.
void text(const std::string& codePageText);
// Single bytes as WM_CHAR, double-byte characters as WM_IME_CHAR.
void postCharacters(HWND target, const std::string& codePageText);
// The caption's buttons: SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE.
void systemCommand(HWND topLevel, WPARAM command);
// The application gains or loses the desktop's focus (topLevel: the window
// that gains it); WM_ACTIVATEAPP follows from the activation.
void activateApp(HWND topLevel, bool active);
// The window that receives keys: the focus window, else the active one.
HWND keyTarget();
// The last mouse position in screen coordinates.
POINT lastMousePosition();
// Whether the left button is held, as the last routed input says.
bool isLeftButtonDown();
// Whether a key is held, as the routed key messages say.
bool isKeyDown(int virtualKey);

} // namespace platform::windowInput
