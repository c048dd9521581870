// The desktop's keys as virtual-key codes, one row per kind of key.
#include "platform/WinMessages.h"
#include "platform/input/sdl/SdlVirtualKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// One row: the key's place on the keyboard, the symbol the layout gives it, the Num Lock state,
// and the virtual key expected back.
struct KeyCase {
    // Where the key sits, whatever the layout; it decides digits, OEM keys with a non-letter
    // keycode and the keypad.
    SDL_Scancode scancode;
    // What the layout makes of the key; a letter here wins over the scancode's place.
    SDL_Keycode keycode;
    // Matters only for the keypad rows, where the same scancode gives a digit key with Num Lock on
    // and a navigation key with it off.
    bool numLock;
    // 0 is expected for a key that neither code identifies.
    int virtualKey;
};

// The Japanese keys come only as scancodes, with SDLK_UNKNOWN, and map to the virtual keys of the
// Japanese layout; two of them share VK_OEM_102 and VK_OEM_5 with keys of other layouts.
TEST(SdlVirtualKeys, EveryKindOfKey) {
    // Letters go by the keycode when it is a letter, so the Q scancode with SDLK_a gives 'A' and
    // the semicolon scancode with SDLK_m gives 'M', and fall back on the scancode when the keycode
    // is unknown. Digits go by place: scancode 1 with SDLK_AMPERSAND still gives '1'. Keypad
    // divide stays VK_DIVIDE with Num Lock off, and keypad Enter shares VK_RETURN with the main
    // Enter.
    const KeyCase cases[] = {
        // Letters follow the layout: AZERTY's A sits where QWERTY has Q.
        {SDL_SCANCODE_A, SDLK_a, true, 'A'},
        {SDL_SCANCODE_Q, SDLK_a, true, 'A'},
        {SDL_SCANCODE_SEMICOLON, SDLK_m, true, 'M'},
        {SDL_SCANCODE_Z, SDLK_UNKNOWN, true, 'Z'},
        // Digits and the keys around them by place.
        {SDL_SCANCODE_1, SDLK_1, true, '1'},
        {SDL_SCANCODE_1, SDLK_AMPERSAND, true, '1'},
        {SDL_SCANCODE_0, SDLK_0, true, '0'},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, true, VK_RETURN},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true, VK_ESCAPE},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true, VK_BACK},
        {SDL_SCANCODE_TAB, SDLK_TAB, true, VK_TAB},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, true, VK_SPACE},
        // OEM keys.
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, true, VK_OEM_1},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, true, VK_OEM_PLUS},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, true, VK_OEM_COMMA},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, true, VK_OEM_MINUS},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD, true, VK_OEM_PERIOD},
        {SDL_SCANCODE_SLASH, SDLK_SLASH, true, VK_OEM_2},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, true, VK_OEM_3},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, true, VK_OEM_4},
        {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, true, VK_OEM_5},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, true, VK_OEM_6},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, true, VK_OEM_7},
        {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, true, VK_OEM_102},
        // Function keys to F24.
        {SDL_SCANCODE_F1, SDLK_F1, true, VK_F1},
        {SDL_SCANCODE_F10, SDLK_F10, true, VK_F10},
        {SDL_SCANCODE_F12, SDLK_F12, true, VK_F12},
        {SDL_SCANCODE_F13, SDLK_F13, true, VK_F13},
        {SDL_SCANCODE_F24, SDLK_F24, true, VK_F24},
        // Navigation and locks.
        {SDL_SCANCODE_INSERT, SDLK_INSERT, true, VK_INSERT},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, true, VK_DELETE},
        {SDL_SCANCODE_HOME, SDLK_HOME, true, VK_HOME},
        {SDL_SCANCODE_END, SDLK_END, true, VK_END},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, true, VK_PRIOR},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, true, VK_NEXT},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, true, VK_LEFT},
        {SDL_SCANCODE_UP, SDLK_UP, true, VK_UP},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, true, VK_RIGHT},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, true, VK_DOWN},
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, true, VK_CAPITAL},
        {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, true, VK_NUMLOCK},
        {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, true, VK_SCROLL},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, true, VK_SNAPSHOT},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, true, VK_PAUSE},
        {SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, true, VK_APPS},
        // Modifiers keep their side.
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true, VK_LSHIFT},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true, VK_RSHIFT},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, VK_LCONTROL},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, true, VK_RCONTROL},
        {SDL_SCANCODE_LALT, SDLK_LALT, true, VK_LMENU},
        {SDL_SCANCODE_RALT, SDLK_RALT, true, VK_RMENU},
        {SDL_SCANCODE_LGUI, SDLK_LGUI, true, VK_LWIN},
        {SDL_SCANCODE_RGUI, SDLK_RGUI, true, VK_RWIN},
        // The keypad with Num Lock on and off.
        {SDL_SCANCODE_KP_0, SDLK_KP_0, true, VK_NUMPAD0},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, true, VK_NUMPAD0 + 5},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, true, VK_NUMPAD0 + 9},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, true, VK_DECIMAL},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, false, VK_INSERT},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, false, VK_END},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, false, VK_CLEAR},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, false, VK_UP},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, VK_DELETE},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, false, VK_DIVIDE},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, true, VK_MULTIPLY},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, true, VK_SUBTRACT},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, true, VK_ADD},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, VK_RETURN},
        // The Japanese keyboard.
        {SDL_SCANCODE_INTERNATIONAL1, SDLK_UNKNOWN, true, VK_OEM_102},
        {SDL_SCANCODE_INTERNATIONAL2, SDLK_UNKNOWN, true, VK_DBE_HIRAGANA},
        {SDL_SCANCODE_INTERNATIONAL3, SDLK_UNKNOWN, true, VK_OEM_5},
        {SDL_SCANCODE_INTERNATIONAL4, SDLK_UNKNOWN, true, VK_CONVERT},
        {SDL_SCANCODE_INTERNATIONAL5, SDLK_UNKNOWN, true, VK_NONCONVERT},
        {SDL_SCANCODE_LANG1, SDLK_UNKNOWN, true, VK_KANA},
        {SDL_SCANCODE_LANG5, SDLK_UNKNOWN, true, VK_DBE_SBCSCHAR},
        // Media keys; and a key without a code.
        {SDL_SCANCODE_AUDIOMUTE, SDLK_AUDIOMUTE, true, VK_VOLUME_MUTE},
        {SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, true, VK_VOLUME_UP},
        {SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, true, VK_MEDIA_PLAY_PAUSE},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, true, 0},
    };
    // Every row is checked on its own with EXPECT_EQ, so one wrong mapping does not stop the rest.
    for (const KeyCase& c : cases) {
        // The failure names the scancode and adds " without Num Lock", so the two keypad rows with
        // one scancode can be told apart.
        EXPECT_EQ(platform::sdlVirtualKey(c.scancode, c.keycode, c.numLock), c.virtualKey)
            << SDL_GetScancodeName(c.scancode) << (c.numLock ? "" : " without Num Lock");
    }
}

} // namespace
