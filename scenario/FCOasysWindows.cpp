// The host's window list, worked on by the window thread.
#include "scenario/FCOasys.h"

#include "app/window/FCDummyWindow.h"
#include "app/window/FCMenu.h"
#include "app/window/FCScreenWindow.h"

namespace {

constexpr int screenWindowKind = 12;

} // namespace

void FCOasys::winCreate(const UxWindowRequest& request, FCVWin** out) {
    FCAutoLock guard(m_windowListLock);
    *out = nullptr;
    if (FCVWin* existing = findListed(request.name)) {
        // The same name with another kind is not the window asked for.
        *out = existing->kind() == request.kind ? existing : nullptr;
        return;
    }
    FCVWin* parent = findListed(request.parentName);
    FCVWin* window = makeWindow(request, parent ? parent->handle() : m_hostWindow.handle());
    if (!window) {
        return;
    }
    platform::showWindow(window->handle(), request.visible ? SW_SHOW : SW_HIDE);
    platform::setWindowPos(window->handle(), HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (request.visible) {
        window->invalidate(nullptr, false);
        window->update();
    }
    if (auto* framed = dynamic_cast<FCWindow*>(window)) {
        framed->setDragFlag(request.dragFlag);
    }
    m_windows.append(window, true);
    *out = window;
}

// The kinds this system can make; any other kind makes nothing.
FCVWin* FCOasys::makeWindow(const UxWindowRequest& request, HWND parent) {
    switch (request.kind) {
    case screenWindowKind: {
        auto* window = new FCScreenWindow(parent, request.name);
        if (!window->create()) {
            delete window;
            return nullptr;
        }
        return window;
    }
    default:
        return nullptr;
    }
}

void FCOasys::removeWindow(const FCString& name) {
    FCAutoLock guard(m_windowListLock);
    if (FCVWin* window = findListed(name)) {
        m_windows.remove(window, true);
    }
}

void FCOasys::deleteAllWindows() {
    FCAutoLock guard(m_windowListLock);
    m_windows.clear();
}

void FCOasys::showMenu(UxMenuRequest& request) {
    FCDummyWindow owner(m_hostWindow.handle());
    owner.create();
    POINT at = request.position;
    if (at.x == -1 && at.y == -1) {
        platform::getCursorPos(&at);
    }
    request.chosen = FCMenu(request.menu, owner.handle()).trackPopup(at.x, at.y, TPM_RETURNCMD);
}
