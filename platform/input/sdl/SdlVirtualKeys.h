// SDL2's keys as Windows virtual-key codes. Letters follow the keyboard
// layout (SDL's key code), as Windows' virtual keys do; every other key is
// named by its place on the keyboard (SDL's scan code) with the code that
// the US layout gives that place, the Japanese keyboard's own keys with the
// Japanese layout's codes. Left and right modifiers keep their sides
// (VK_LSHIFT …); the keypad gives the navigation keys while Num Lock is off.
#pragma once

namespace platform {

// 0 for a key without a virtual-key code.
int sdlVirtualKey(int scancode, int keycode, bool numLock);

} // namespace platform
