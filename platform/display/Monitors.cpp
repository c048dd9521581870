/*
 * Orders offered modes by area, width, depth and refresh rate, all descending, and drops repeats;
 * monitor queries go to the window backend.
 */
#include "platform/display/Monitors.h"

#include "platform/window/WindowBackend.h"

#include <algorithm>
#include <tuple>

namespace platform {

void sortOfferedModes(std::vector<MonitorMode>& modes) {
    auto order = [](const MonitorMode& mode) {
        // The 64-bit product keeps large areas from overflowing int.
        return std::make_tuple(1LL * mode.width * mode.height, mode.width, mode.bitsPerPixel,
                               mode.refreshRate);
    };
    std::sort(modes.begin(), modes.end(),
              [&](const MonitorMode& a, const MonitorMode& b) { return order(a) > order(b); });
    // Equal modes have equal keys, so the sort leaves them adjacent for unique.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
}

std::vector<MonitorMode> monitors() {
    return windowBackend().monitors();
}

} // namespace platform
