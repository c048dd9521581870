/*
 * Declares the overrides that FCWindow's creation reads for a full-screen WS_POPUP window with its
 * own class name and title.
 */
#pragma once

#include "app/window/FCWindow.h"

// A borderless window that covers the whole screen.
class FCScreenWindow : public FCWindow {
public:
    FCScreenWindow(HWND parent, const char* name);
    ~FCScreenWindow() override;
    int kind() const override;

    const char* className() override;
    const char* title() override;
    DWORD style() override;
    int x() override;
    int y() override;
    int width() override;
    int height() override;
};
