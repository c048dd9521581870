/*
 * A child window whose creation overrides come from a placement fixed at construction. Width and
 * height are stored as right and bottom edges, so (10, 20, 100, 50) keeps left 10, top 20, right
 * 110 and bottom 70.
 */
#include "app/window/FCChildWindow.h"

FCChildWindow::FCChildWindow(HWND parent, int x, int y, int width, int height)
    : FCWindow(parent), m_placement(x, y, x + width, y + height) {}

FCChildWindow::~FCChildWindow() = default;

int FCChildWindow::kind() const {
    return 4;
}
UINT FCChildWindow::classStyle() {
    return CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
}
const char* FCChildWindow::className() {
    return "FCChildWindow";
}
const char* FCChildWindow::title() {
    return "FCChildWindow";
}
DWORD FCChildWindow::style() {
    return WS_CHILD;
}
int FCChildWindow::x() {
    return m_placement.left;
}
int FCChildWindow::y() {
    return m_placement.top;
}
int FCChildWindow::width() {
    return m_placement.width();
}
int FCChildWindow::height() {
    return m_placement.height();
}
