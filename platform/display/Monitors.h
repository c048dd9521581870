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
};

// The first entry is the primary monitor. Asked on the main thread, the
// desktop is read afresh; other threads get what the main thread last saw.
std::vector<MonitorMode> monitors();

} // namespace platform
