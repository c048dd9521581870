#pragma once

namespace platform {

// True when the process runs without a display: LUMIVEX_HEADLESS=1 asks for
// it, LUMIVEX_HEADLESS=0 refuses it, otherwise it follows the presence of a
// display (DISPLAY or WAYLAND_DISPLAY).
bool isHeadless();

} // namespace platform
