#pragma once

#include "platform/window/Window.h"

// The input method of the game's windows, as [option] IMECtrl asks. Modes 0
// (the window has no input context) and 1 (the input method is disabled)
// take the input context from the main window for the run; the game's
// windows below it follow it, so keys reach the game as keys and no
// composition window opens, while an edit box with its own input context
// keeps it. Mode 2 (only the status window closed) and mode 3 leave it as
// it is, as no status window of ours exists on this desktop.
class UxImeControl {
public:
    void apply(int mode, HWND mainWindow);
    // Gives back what apply changed.
    void restore();

private:
    HWND m_window = nullptr;
};
