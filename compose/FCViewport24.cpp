/*
 * A child viewport whose picture is a 32-bit surface of its own size: setPicture either loads a
 * file into it or fills it with one colour, and paintArea copies the asked area of it onto the
 * window's device context.
 */
#include "compose/FCViewport24.h"

#include "surface/FCVSurface24.h"

FCViewport24::FCViewport24(HWND parent, int x, int y, int width, int height)
    : FCViewport(parent, x, y, width, height, NoIndexedSurface{}),
      m_surface24(std::make_unique<FCVSurface24>(width, height)) {}

FCViewport24::~FCViewport24() = default;

int FCViewport24::kind() const {
    return 13;
}
const char* FCViewport24::className() {
    return "FCViewport24";
}
const char* FCViewport24::title() {
    return "FCViewport24";
}

void FCViewport24::setPicture(const char* file, int colour) {
    if (file && *file) {
        m_surface24->load(file);
    } else {
        m_surface24->fill(COLORREF(colour));
    }
}

void FCViewport24::paintArea(HDC dc, const RECT& area) {
    m_surface24->draw(dc, FCRect(area));
}
