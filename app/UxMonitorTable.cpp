/*
 * Copies up to capacity monitor modes from the platform into a fixed array, then answers whether
 * any of them is below full colour.
 */
#include "app/UxMonitorTable.h"

#include <algorithm>

namespace {

// 8 bits per pixel or fewer counts as low colour.
constexpr int fewestFullColourBits = 9;

} // namespace

void UxMonitorTable::record() {
    const std::vector<platform::MonitorMode> found = platform::monitors();
    // Monitors after the tenth are dropped.
    m_count = std::min(int(found.size()), capacity);
    std::copy_n(found.begin(), m_count, m_entries);
}

bool UxMonitorTable::hasLowColour() const {
    return std::any_of(m_entries, m_entries + m_count, [](const platform::MonitorMode& monitor) {
        return monitor.bitsPerPixel < fewestFullColourBits;
    });
}
