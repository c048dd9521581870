/*
 * Shows in a child window an 8-bit picture made at the window's own size. Painting copies the
 * invalid part of the picture straight to the same place in the window, and background erasing is
 * suppressed because the picture covers the whole client area.
 */
#include "compose/FCViewport.h"

#include "surface/FCVSurface.h"

FCViewport::FCViewport(HWND parent, int x, int y, int width, int height)
    : FCChildWindow(parent, x, y, width, height),
      m_surface(std::make_unique<FCVSurface>(width, height, 0)) {}

// This constructor leaves m_surface null, yet setPicture and paintArea here use it, so a subclass
// made this way needs its own versions of both.
FCViewport::FCViewport(HWND parent, int x, int y, int width, int height, NoIndexedSurface)
    : FCChildWindow(parent, x, y, width, height) {}

FCViewport::~FCViewport() = default;

int FCViewport::kind() const {
    return 5;
}
const char* FCViewport::className() {
    return "FCViewport";
}
const char* FCViewport::title() {
    return "FCViewport";
}
// The picture covers the whole client area: nothing to erase.
HBRUSH FCViewport::background() {
    return nullptr;
}
LRESULT FCViewport::onEraseBkgnd(WPARAM, LPARAM) {
    return 1;
}

void FCViewport::onPaint(PAINTSTRUCT& paint) {
    paintArea(paint.hdc, paint.rcPaint);
}

void FCViewport::setPicture(const char* file, int colour) {
    if (file && *file) {
        m_surface->load(FCString(file));
    } else {
        m_surface->fill(colour);
    }
}

void FCViewport::paintArea(HDC dc, const RECT& area) {
    m_surface->draw(dc, FCRect(area));
}
