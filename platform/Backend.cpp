/*
 * Any non-empty LUMIVEX_HEADLESS value other than exactly "0" turns headless mode on; an empty
 * value is ignored.
 */
#include "platform/Backend.h"

#include <cstdlib>
#include <cstring>

namespace platform {

bool isHeadless() {
    if (const char* setting = std::getenv("LUMIVEX_HEADLESS"); setting && *setting) {
        return std::strcmp(setting, "0") != 0;
    }
    return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

} // namespace platform
