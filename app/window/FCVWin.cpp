/*
 * Operations on whatever window m_handle names. Each one checks isLive first, so a null or
 * destroyed handle makes it do nothing. Copies share the handle and own nothing, and destruction
 * never closes the window.
 */
#include "app/window/FCVWin.h"

namespace {

constexpr int NAME_CAPACITY_UNIT = 256;

// Turns position and size into corners: (5, 5, 10, 20) gives left 5, top 5, right 15, bottom 25.
RECT areaRect(int x, int y, int width, int height) {
    return RECT{x, y, x + width, y + height};
}

} // namespace

FCVWin::FCVWin() : m_handle(nullptr), m_name(NAME_CAPACITY_UNIT) {}

FCVWin::FCVWin(HWND handle) : m_handle(handle), m_name(NAME_CAPACITY_UNIT) {}

FCVWin::FCVWin(const FCVWin& other) = default;

FCVWin& FCVWin::operator=(const FCVWin& other) = default;

FCVWin::~FCVWin() = default;

int FCVWin::kind() const {
    return 1;
}

bool FCVWin::isLive() const {
    return m_handle && platform::isWindow(m_handle);
}

void FCVWin::resize(int width, int height, bool repaint) {
    if (!isLive()) {
        return;
    }
    RECT rect{};
    // The current top-left corner comes from the window rectangle, which is in screen coordinates.
    platform::getWindowRect(m_handle, &rect);
    POINT position{rect.left, rect.top};
    // A child window is placed in its parent's client coordinates.
    if (const HWND parent = platform::getAncestor(m_handle, GA_PARENT)) {
        platform::screenToClient(parent, &position);
    }
    platform::moveWindow(m_handle, position.x, position.y, width, height, repaint);
}

void FCVWin::redrawArea(int x, int y, int width, int height, bool erase) {
    const RECT rect = areaRect(x, y, width, height);
    redraw(&rect, erase);
}

void FCVWin::redraw(const RECT* rect, bool erase) {
    // Invalidating and then updating paints at once, instead of waiting for the message loop to
    // deliver WM_PAINT.
    invalidate(rect, erase);
    update();
}

void FCVWin::update() {
    if (isLive()) {
        platform::updateWindow(m_handle);
    }
}

void FCVWin::invalidateArea(int x, int y, int width, int height, bool erase) {
    const RECT rect = areaRect(x, y, width, height);
    invalidate(&rect, erase);
}

void FCVWin::invalidate(const RECT* rect, bool erase) {
    if (isLive()) {
        platform::invalidateRect(m_handle, rect, erase);
    }
}
