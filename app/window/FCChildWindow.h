/*
 * Declares a WS_CHILD window. FCWindow's creation reads its overridden class name, title, style
 * and placement, and its class style gives it double-click messages.
 */
#pragma once

#include "app/window/FCWindow.h"
#include "foundation/FCRect.h"

// A child window at a fixed placement in its parent.
class FCChildWindow : public FCWindow {
public:
    FCChildWindow(HWND parent, int x, int y, int width, int height);
    ~FCChildWindow() override;
    int kind() const override;

    UINT classStyle() override;
    const char* className() override;
    const char* title() override;
    DWORD style() override;
    int x() override;
    int y() override;
    int width() override;
    int height() override;

    const FCRect& placement() const { return m_placement; }

protected:
    FCRect m_placement;
};
