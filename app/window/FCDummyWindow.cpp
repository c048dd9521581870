/*
 * An invisible helper window: zero size at the origin, shown with SW_HIDE, with no icon or
 * background brush. The owner is passed to FCWindow as its parent, so creation uses it as the
 * parent handle.
 */
#include "app/window/FCDummyWindow.h"

FCDummyWindow::FCDummyWindow(HWND owner) : FCWindow(owner) {}

FCDummyWindow::~FCDummyWindow() = default;

int FCDummyWindow::kind() const {
    return 19;
}
UINT FCDummyWindow::classStyle() {
    return 0;
}
HICON FCDummyWindow::icon() {
    return nullptr;
}
HBRUSH FCDummyWindow::background() {
    return nullptr;
}
const char* FCDummyWindow::className() {
    return "FCDummyWindow";
}
const char* FCDummyWindow::title() {
    return "FCDummyWindow";
}
int FCDummyWindow::x() {
    return 0;
}
int FCDummyWindow::y() {
    return 0;
}
int FCDummyWindow::width() {
    return 0;
}
int FCDummyWindow::height() {
    return 0;
}
int FCDummyWindow::showCommand() {
    return SW_HIDE;
}
