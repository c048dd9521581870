#pragma once

#include "app/window/FCWindow.h"

// An invisible window owned by the given window: the owner of pop-up menus.
class FCDummyWindow : public FCWindow {
public:
    explicit FCDummyWindow(HWND owner);
    ~FCDummyWindow() override;
    int kind() const override;

    UINT classStyle() override;
    HICON icon() override;
    HBRUSH background() override;
    const char* className() override;
    const char* title() override;
    int x() override;
    int y() override;
    int width() override;
    int height() override;
    int showCommand() override;
};
