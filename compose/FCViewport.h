// A child window that shows an off-screen picture of its own size one to
// one: 8 bits per pixel here, 32 bits in FCViewport24.
#pragma once

#include "app/window/FCChildWindow.h"

#include <memory>

class FCVSurface;

class FCViewport : public FCChildWindow {
public:
    FCViewport(HWND parent, int x, int y, int width, int height);
    ~FCViewport() override;
    int kind() const override;

    const char* className() override;
    const char* title() override;
    HBRUSH background() override;
    void onPaint(PAINTSTRUCT& paint) override;
    LRESULT onEraseBkgnd(WPARAM wParam, LPARAM lParam) override;

    // The first picture: the image file, or else the colour (an index of
    // the colour table here, a colour value on 32-bit pictures).
    virtual void setPicture(const char* file, int colour);
    // Copies area of the picture to the same place of the device context.
    virtual void paintArea(HDC dc, const RECT& area);
    FCVSurface* surface() { return m_surface.get(); }

protected:
    // For the classes whose picture is not of 8 bits.
    struct NoIndexedSurface {};
    FCViewport(HWND parent, int x, int y, int width, int height, NoIndexedSurface);

private:
    std::unique_ptr<FCVSurface> m_surface;
};
