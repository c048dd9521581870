#pragma once

// The input method of the game's windows, as [option] IMECtrl asks. The
// desktop's text input is one switch for the whole program: modes 0 (the
// window has no input context) and 1 (the input method is disabled) turn it
// off for the run, so that keys reach the game as keys and no composition
// window opens; mode 2 (only the status window closed) and mode 3 leave it
// as it is, as no status window of ours exists on this desktop.
class UxImeControl {
public:
    void apply(int mode);
    // Gives back what apply changed.
    void restore();

private:
    bool m_changed = false;
    bool m_wasEnabled = true;
};
