#include "platform/display/Monitors.h"

#include "platform/window/WindowBackend.h"

namespace platform {

std::vector<MonitorMode> monitors() {
    return windowBackend().monitors();
}

} // namespace platform
