#pragma once

#include "foundation/FCString.h"
#include "platform/WinTypes.h"

// What the scenario asks the host's window thread to make: the window kind
// (5 viewport, 6 and 8 pop-up viewport, 12 screen window, 14 layer viewport
// ...), its name, placement, parent and first picture.
struct UxWindowRequest {
    int kind = 0;
    bool visible = true;
    RECT rect{};
    FCString parentName; // empty: the host window
    FCString name;
    FCString background; // image file; empty: filled with fillColour
    int fillColour = 0;  // colour index of the fill
    DWORD dragFlag = 0;
    int classValues[2] = {0, 0};
};
