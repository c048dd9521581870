// The monitors of the desktop: each one's current mode.
#pragma once

#include <vector>

namespace platform {

struct MonitorMode {
    int width;
    int height;
    int bitsPerPixel;
    // Hertz; 0 when the desktop does not say.
    int refreshRate;

    bool operator==(const MonitorMode&) const = default;
};

// Sorts modes as displays offer them: largest first, of one size the
// deepest and then the fastest, each mode once.
void sortOfferedModes(std::vector<MonitorMode>& modes);

// Depths as the system reports them: a desktop of 24 bits per pixel keeps
// each pixel in four bytes and counts as 32.
constexpr int reportedBitsPerPixel(int bits) {
    return bits == 24 ? 32 : bits;
}

// The first entry is the primary monitor. Asked on the main thread, the
// desktop is read afresh; other threads get what the main thread last saw.
std::vector<MonitorMode> monitors();

} // namespace platform
