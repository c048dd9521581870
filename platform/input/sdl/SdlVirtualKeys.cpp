/*
 * Turns one SDL key into a Windows virtual-key code through a fixed order of checks in
 * sdlVirtualKey. Letters come from the key code first; then letters, digits and function keys come
 * from scan-code ranges; then the keypad table, chosen by Num Lock; then the table of all other
 * places. Both tables are built once, on first use, and only read afterwards. Anything that
 * matches nothing gives 0.
 */
#include "platform/input/sdl/SdlVirtualKeys.h"

#include "platform/WinMessages.h"

#include <SDL.h>

#include <unordered_map>

namespace platform {

namespace {

// The two codes one keypad key gives, with Num Lock on and with it off.
struct KeypadKey {
    int numLockOn;
    int numLockOff;
};

// The keypad's keys that change with Num Lock.
const std::unordered_map<int, KeypadKey>& keypadKeys() {
    // A function-local static is built on the first call, and C++ makes that start thread-safe;
    // later calls only read it.
    static const std::unordered_map<int, KeypadKey> keys = {
        {SDL_SCANCODE_KP_0, {VK_NUMPAD0, VK_INSERT}},
        {SDL_SCANCODE_KP_1, {VK_NUMPAD0 + 1, VK_END}},
        {SDL_SCANCODE_KP_2, {VK_NUMPAD0 + 2, VK_DOWN}},
        {SDL_SCANCODE_KP_3, {VK_NUMPAD0 + 3, VK_NEXT}},
        {SDL_SCANCODE_KP_4, {VK_NUMPAD0 + 4, VK_LEFT}},
        {SDL_SCANCODE_KP_5, {VK_NUMPAD0 + 5, VK_CLEAR}},
        {SDL_SCANCODE_KP_6, {VK_NUMPAD0 + 6, VK_RIGHT}},
        {SDL_SCANCODE_KP_7, {VK_NUMPAD0 + 7, VK_HOME}},
        {SDL_SCANCODE_KP_8, {VK_NUMPAD0 + 8, VK_UP}},
        {SDL_SCANCODE_KP_9, {VK_NUMPAD0 + 9, VK_PRIOR}},
        {SDL_SCANCODE_KP_PERIOD, {VK_DECIMAL, VK_DELETE}},
    };
    return keys;
}

// Every other key by its place.
const std::unordered_map<int, int>& placedKeys() {
    // Several places share one code: both backslash places, both Enter keys, both application-menu
    // keys and both mute keys. The Japanese keys below also reuse VK_OEM_102, VK_OEM_5 and
    // VK_DBE_HIRAGANA. Scan codes missing from this map give 0.
    static const std::unordered_map<int, int> keys = {
        {SDL_SCANCODE_RETURN, VK_RETURN},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDL_SCANCODE_TAB, VK_TAB},
        {SDL_SCANCODE_SPACE, VK_SPACE},
        {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
        {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
        {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
        {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
        {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
        {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
        {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
        {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
        {SDL_SCANCODE_GRAVE, VK_OEM_3},
        {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
        {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
        {SDL_SCANCODE_SLASH, VK_OEM_2},
        {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
        {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
        {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
        {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
        {SDL_SCANCODE_PAUSE, VK_PAUSE},
        {SDL_SCANCODE_INSERT, VK_INSERT},
        {SDL_SCANCODE_HOME, VK_HOME},
        {SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDL_SCANCODE_DELETE, VK_DELETE},
        {SDL_SCANCODE_END, VK_END},
        {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDL_SCANCODE_LEFT, VK_LEFT},
        {SDL_SCANCODE_DOWN, VK_DOWN},
        {SDL_SCANCODE_UP, VK_UP},
        {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
        {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
        {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
        {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
        {SDL_SCANCODE_KP_PLUS, VK_ADD},
        {SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
        {SDL_SCANCODE_KP_EQUALS, VK_OEM_NEC_EQUAL},
        {SDL_SCANCODE_APPLICATION, VK_APPS},
        {SDL_SCANCODE_MENU, VK_APPS},
        {SDL_SCANCODE_EXECUTE, VK_EXECUTE},
        {SDL_SCANCODE_HELP, VK_HELP},
        {SDL_SCANCODE_SELECT, VK_SELECT},
        {SDL_SCANCODE_CLEAR, VK_CLEAR},
        {SDL_SCANCODE_SLEEP, VK_SLEEP},
        {SDL_SCANCODE_MUTE, VK_VOLUME_MUTE},
        {SDL_SCANCODE_AUDIOMUTE, VK_VOLUME_MUTE},
        {SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN},
        {SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP},
        {SDL_SCANCODE_AUDIONEXT, VK_MEDIA_NEXT_TRACK},
        {SDL_SCANCODE_AUDIOPREV, VK_MEDIA_PREV_TRACK},
        {SDL_SCANCODE_AUDIOSTOP, VK_MEDIA_STOP},
        {SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE},
        {SDL_SCANCODE_MEDIASELECT, VK_LAUNCH_MEDIA_SELECT},
        {SDL_SCANCODE_MAIL, VK_LAUNCH_MAIL},
        {SDL_SCANCODE_CALCULATOR, VK_LAUNCH_APP2},
        {SDL_SCANCODE_COMPUTER, VK_LAUNCH_APP1},
        {SDL_SCANCODE_AC_SEARCH, VK_BROWSER_SEARCH},
        {SDL_SCANCODE_AC_HOME, VK_BROWSER_HOME},
        {SDL_SCANCODE_AC_BACK, VK_BROWSER_BACK},
        {SDL_SCANCODE_AC_FORWARD, VK_BROWSER_FORWARD},
        {SDL_SCANCODE_AC_STOP, VK_BROWSER_STOP},
        {SDL_SCANCODE_AC_REFRESH, VK_BROWSER_REFRESH},
        {SDL_SCANCODE_AC_BOOKMARKS, VK_BROWSER_FAVORITES},
        {SDL_SCANCODE_LCTRL, VK_LCONTROL},
        {SDL_SCANCODE_LSHIFT, VK_LSHIFT},
        {SDL_SCANCODE_LALT, VK_LMENU},
        {SDL_SCANCODE_LGUI, VK_LWIN},
        {SDL_SCANCODE_RCTRL, VK_RCONTROL},
        {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
        {SDL_SCANCODE_RALT, VK_RMENU},
        {SDL_SCANCODE_RGUI, VK_RWIN},
        // The Japanese keyboard: ろ, ¥, 変換, 無変換, カタカナ/ひらがな and the
        // mode keys that some keyboards report as language keys.
        {SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102},
        {SDL_SCANCODE_INTERNATIONAL2, VK_DBE_HIRAGANA},
        {SDL_SCANCODE_INTERNATIONAL3, VK_OEM_5},
        {SDL_SCANCODE_INTERNATIONAL4, VK_CONVERT},
        {SDL_SCANCODE_INTERNATIONAL5, VK_NONCONVERT},
        {SDL_SCANCODE_LANG1, VK_KANA},
        {SDL_SCANCODE_LANG2, VK_DBE_ALPHANUMERIC},
        {SDL_SCANCODE_LANG3, VK_DBE_KATAKANA},
        {SDL_SCANCODE_LANG4, VK_DBE_HIRAGANA},
        {SDL_SCANCODE_LANG5, VK_DBE_SBCSCHAR},
    };
    return keys;
}

} // namespace

int sdlVirtualKey(int scancode, int keycode, bool numLock) {
    // The key code comes first, so under a layout that moves letters, the letter the key types
    // wins: SDLK_q gives 'A' + 16, which is 'Q', wherever that key sits.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return 'A' + (keycode - SDLK_a);
    }
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // A layout that puts no letter on a letter's place (a digit, a
        // symbol): the place's own letter.
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    // Digits go by place, whatever the layout types there. SDL's scan codes run from 1 to 9 with 0
    // after 9, so 0 has its own case below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    // Function keys come in two runs because SDL's scan codes for F13 to F24 do not follow F12.
    // Each run is offset from its own first key, so F13 gives VK_F13.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    }
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return VK_F13 + (scancode - SDL_SCANCODE_F13);
    }
    // Keypad keys are looked up before the general table, so a keypad key never reaches it: KP_7
    // gives VK_NUMPAD0 + 7 with Num Lock on and VK_HOME with it off.
    if (const auto keypad = keypadKeys().find(scancode); keypad != keypadKeys().end()) {
        return numLock ? keypad->second.numLockOn : keypad->second.numLockOff;
    }
    const auto placed = placedKeys().find(scancode);
    // A scan code in neither table gives 0, which routeKey treats as no key.
    return placed != placedKeys().end() ? placed->second : 0;
}

} // namespace platform
