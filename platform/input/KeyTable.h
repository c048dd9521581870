// The state of every virtual key (0-255, the mouse buttons included) as the
// desktop's input left it, recorded whichever window has the focus, even
// none of ours: what GetAsyncKeyState reads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace platform {

class KeyTable {
public:
    static KeyTable& instance();

    // A left or right modifier (VK_LSHIFT …) also moves its shared key
    // (VK_SHIFT …), which is held while either side is.
    void record(int virtualKey, bool down);
    bool isDown(int virtualKey) const;
    // 0x8000 while the key is held, bit 0 when it was pressed since the last
    // query of that key (by any thread); the query clears that bit.
    std::int16_t query(int virtualKey);

private:
    static constexpr std::uint8_t DOWN = 1;
    static constexpr std::uint8_t PRESSED = 2;

    void set(int virtualKey, bool down);

    std::array<std::atomic<std::uint8_t>, 256> keys_{};
};

// The key that messages carry for a left or right modifier: VK_SHIFT for
// VK_LSHIFT and VK_RSHIFT, likewise for control and menu; others unchanged.
int sharedVirtualKey(int virtualKey);

// GetAsyncKeyState.
std::int16_t getAsyncKeyState(int virtualKey);

} // namespace platform
