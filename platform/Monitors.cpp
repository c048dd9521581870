/*
 * Lists monitor modes by asking the current window backend.
 */
#include "platform/Monitors.h"

#include "platform/WindowBackend.h"

namespace platform {

std::vector<MonitorMode> monitors() {
    return windowBackend().monitors();
}

} // namespace platform
