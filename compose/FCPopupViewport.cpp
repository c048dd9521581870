/*
 * Answers the window-creation questions for the pop-up from the placement and frame flag given at
 * construction. It also keeps an activation state that the non-client activation message reports
 * in place of the system's own.
 */
#include "compose/FCPopupViewport.h"

// Right and bottom are stored as exclusive edges, so width() and height() give back exactly the
// sizes passed in.
FCPopupViewport::FCPopupViewport(HWND owner, int x, int y, int width, int height, bool framed)
    : FCWindow(owner), m_placement{x, y, x + width, y + height}, m_framed(framed) {}

FCPopupViewport::~FCPopupViewport() = default;

int FCPopupViewport::kind() const {
    return 6;
}
const char* FCPopupViewport::className() {
    return "FCPopupViewport";
}
const char* FCPopupViewport::title() {
    return "FCPopupViewport";
}
DWORD FCPopupViewport::style() {
    return m_framed ? WS_POPUP | WS_CAPTION : WS_POPUP;
}
int FCPopupViewport::x() {
    return m_placement.left;
}
int FCPopupViewport::y() {
    return m_placement.top;
}
int FCPopupViewport::width() {
    return m_placement.right - m_placement.left;
}
int FCPopupViewport::height() {
    return m_placement.bottom - m_placement.top;
}
HBRUSH FCPopupViewport::background() {
    return nullptr;
}

// Whatever activation the system passes in wParam, the caption is drawn as active or inactive
// according to the last activate() call.
LRESULT FCPopupViewport::onNcActivate(WPARAM, LPARAM lParam) {
    return defaultProcessing(WM_NCACTIVATE, WPARAM(m_active), lParam);
}

void FCPopupViewport::activate(int active) {
    m_active = active ? 1 : 0;
}
