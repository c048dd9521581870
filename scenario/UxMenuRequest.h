#pragma once

#include "platform/window/Window.h"

// A pop-up menu that the scenario asks the host's window thread to show:
// the menu (its first sub-menu is shown), the screen position (-1,-1: at
// the cursor) and where the chosen command goes (0 for none).
struct UxMenuRequest {
    HMENU menu = nullptr;
    POINT position{-1, -1};
    int chosen = 0;
};
