/*
 * A popup window at 0,0 whose size comes from the screen metrics read when creation asks for width
 * and height. It therefore matches the screen at that moment; the name given is stored with
 * setName.
 */
#include "app/window/FCScreenWindow.h"

FCScreenWindow::FCScreenWindow(HWND parent, const char* name) : FCWindow(parent) {
    setName(name);
}

FCScreenWindow::~FCScreenWindow() = default;

int FCScreenWindow::kind() const {
    return 12;
}
const char* FCScreenWindow::className() {
    return "FCScreenWindow";
}
const char* FCScreenWindow::title() {
    return "FCScreenWindow";
}
DWORD FCScreenWindow::style() {
    return WS_POPUP;
}
int FCScreenWindow::x() {
    return 0;
}
int FCScreenWindow::y() {
    return 0;
}
int FCScreenWindow::width() {
    return platform::getSystemMetrics(SM_CXSCREEN);
}
int FCScreenWindow::height() {
    return platform::getSystemMetrics(SM_CYSCREEN);
}
