#pragma once

#include "foundation/FCRect.h"
#include "foundation/FCString.h"

class UxViewLayout;

// What the game view needs to start the game: taken from the settings, the
// command line and the main window.
struct UxGameStart {
    FCString scenarioModule{"hoge"}; // [release] scenario
    FCString entry{"hege"};          // [release] entry
    FCString userFolder;             // the INIT_ENTRY argument when set
    int stackKb = 2048;              // SS_SCENARIO, clamped by the game view
    bool noAbortCheck = false;
    int editorMode = 0;
    int resizeMode = 0;
    int hostFlags = 0;
    int width = 800;
    int height = 600;
    FCRect gameRect;
    UxViewLayout* layout = nullptr; // the main window's, on the game view's thread
};
