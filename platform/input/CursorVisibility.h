// The cursor's show counter (ShowCursor): showing counts up, hiding counts
// down, and the cursor is shown while the count is 0 or more. One counter
// for the process, as the desktop has one pointer; it starts at 0.
#pragma once

namespace platform {

// Returns the new count.
int showCursor(bool show);
bool isCursorShown();

} // namespace platform
