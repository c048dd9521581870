#pragma once

// The main window's side of the game view's size: the game view hands each
// new size of its own (restored or maximised) to the main window's layout,
// and sets the main window's timer 1 to 100 ms, which settles the layout
// once the sizes stop changing.
class UxViewLayout {
public:
    static constexpr unsigned settleTimer = 1;
    static constexpr unsigned settleDelayMs = 100;

    virtual ~UxViewLayout() = default;
    virtual void layoutView(int width, int height) = 0;
};
