// A child window that shows a 32-bit off-screen picture of its own size.
#pragma once

#include "compose/FCViewport.h"

class FCVSurface24;

class FCViewport24 : public FCViewport {
public:
    FCViewport24(HWND parent, int x, int y, int width, int height);
    ~FCViewport24() override;
    int kind() const override;

    const char* className() override;
    const char* title() override;
    // The colour is a colour value (red in the low byte).
    void setPicture(const char* file, int colour) override;
    void paintArea(HDC dc, const RECT& area) override;
    FCVSurface24& surface24() { return *m_surface24; }

private:
    std::unique_ptr<FCVSurface24> m_surface24;
};
