/*
 * Keeps one atomic byte per virtual key, holding a held bit and a pressed-since-last-query bit.
 * record writes both bits and keeps each shared modifier key in step with its two sides. query
 * reads the byte and clears the pressed bit in one atomic step.
 */
#include "platform/input/KeyTable.h"

#include "platform/WinMessages.h"

namespace platform {

namespace {

// The two sides of a modifier, for a shared key.
struct Sides {
    int left;
    int right;
};

// Fills out with the left and right keys of VK_SHIFT, VK_CONTROL or VK_MENU; returns false for any
// other key.
bool sidesOf(int sharedKey, Sides& out) {
    switch (sharedKey) {
    case VK_SHIFT:
        out = {VK_LSHIFT, VK_RSHIFT};
        return true;
    case VK_CONTROL:
        out = {VK_LCONTROL, VK_RCONTROL};
        return true;
    case VK_MENU:
        out = {VK_LMENU, VK_RMENU};
        return true;
    default:
        return false;
    }
}

} // namespace

int sharedVirtualKey(int virtualKey) {
    switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return virtualKey;
    }
}

KeyTable& KeyTable::instance() {
    static KeyTable table;
    return table;
}

void KeyTable::set(int virtualKey, bool down) {
    // Only the low byte picks the entry, so any int maps into the 256 entries.
    std::atomic<std::uint8_t>& key = keys_[virtualKey & 0xFF];
    if (down) {
        // A press sets both bits; a release clears only DOWN, so the press stays reported until it
        // is queried.
        key.fetch_or(DOWN | PRESSED);
    } else {
        key.fetch_and(std::uint8_t(~DOWN));
    }
}

void KeyTable::record(int virtualKey, bool down) {
    set(virtualKey, down);
    const int shared = sharedVirtualKey(virtualKey);
    Sides sides{};
    // The shared key is held while either side is: left and right shift down, then left up, leaves
    // VK_SHIFT down. Recording VK_SHIFT itself leaves its sides untouched.
    if (shared != virtualKey && sidesOf(shared, sides)) {
        set(shared, isDown(sides.left) || isDown(sides.right));
    }
}

bool KeyTable::isDown(int virtualKey) const {
    return keys_[virtualKey & 0xFF] & DOWN;
}

std::int16_t KeyTable::query(int virtualKey) {
    const std::uint8_t state = keys_[virtualKey & 0xFF].fetch_and(std::uint8_t(~PRESSED));
    // A key held and pressed since the last query gives 0x8001, whose high bit makes the value
    // negative.
    return std::int16_t((state & DOWN ? 0x8000 : 0) | (state & PRESSED ? 1 : 0));
}

std::int16_t getAsyncKeyState(int virtualKey) {
    return KeyTable::instance().query(virtualKey);
}

} // namespace platform
