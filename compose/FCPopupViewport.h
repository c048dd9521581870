// A pop-up window that shows a picture through the viewport inside it,
// framed with a caption (kind 6 requests) or bare (kind 8). Its caption
// follows the application's activation.
#pragma once

#include "app/window/FCWindow.h"

class FCViewport;

class FCPopupViewport : public FCWindow {
public:
    // x, y in screen coordinates; the client area is width x height.
    FCPopupViewport(HWND owner, int x, int y, int width, int height, bool framed);
    ~FCPopupViewport() override;
    int kind() const override;

    const char* className() override;
    const char* title() override;
    DWORD style() override;
    int x() override;
    int y() override;
    int width() override;
    int height() override;
    HBRUSH background() override;
    LRESULT onNcActivate(WPARAM wParam, LPARAM lParam) override;

    // The application became active (1) or inactive (0): the caption shows
    // it while any of the game's windows has the focus.
    void activate(int active);
    int isActive() const { return m_active; }
    // The viewport inside, owned by whoever lists the windows.
    FCViewport* inner() const { return m_inner; }
    void setInner(FCViewport* inner) { m_inner = inner; }

private:
    RECT m_placement;
    bool m_framed;
    int m_active = 1;
    FCViewport* m_inner = nullptr;
};
