#pragma once

#include "platform/window/Window.h"

#include <functional>

class FCOasys;

// A press of the left button on a draggable game window (one of the host's
// windows with its drag flag set, or inside one): held back until it turns
// into a drag, when the mouse leaves a square of 2 pixels around the press
// or 400 ms pass, or into a click, when the button comes up first; the click
// is then given to the window as it came (button down, then up).
class UxWindowDrag {
public:
    // What a click answers while the scenario waits: the mouse lParam.
    using ClickAnswer = std::function<void(LPARAM)>;

    UxWindowDrag(FCOasys& host, ClickAnswer onClick);

    // True when the message was taken here and is not to be dispatched.
    bool take(const MSG& msg);

private:
    // The window to drag for a press on clicked, or null.
    HWND target(HWND clicked) const;
    void startDrag();
    void endPress();
    static POINT screenPoint(const MSG& msg);

    FCOasys& m_host;
    ClickAnswer m_onClick;
    HWND m_target = nullptr;
    POINT m_press{};
    bool m_pending = false;
};
