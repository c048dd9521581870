// The host's window list, worked on by the window thread.
#include "scenario/FCOasys.h"

#include "app/window/FCDummyWindow.h"
#include "app/window/FCMenu.h"
#include "app/window/FCScreenWindow.h"

namespace {

constexpr int screenWindowKind = 12;

} // namespace

// The window is made outside the list's lock: creating it sends messages,
// and its parent may belong to another thread.
void FCOasys::winCreate(const UxWindowRequest& request, FCVWin** out) {
    *out = nullptr;
    HWND parent = m_hostWindow.handle();
    {
        FCAutoLock guard(m_windowListLock);
        if (FCVWin* existing = findListed(request.name)) {
            // The same name with another kind is not the window asked for.
            *out = existing->kind() == request.kind ? existing : nullptr;
            return;
        }
        if (FCVWin* listedParent = findListed(request.parentName)) {
            parent = listedParent->handle();
        }
    }
    FCVWin* window = makeWindow(request, parent);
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
    FCAutoLock guard(m_windowListLock);
    m_windows.append(window, true);
    *out = window;
}

std::vector<HWND> FCOasys::windowsOfKind(int kind) {
    std::vector<HWND> found;
    FCAutoLock guard(m_windowListLock);
    for (FCVWin* window : m_windows) {
        if (window->kind() == kind) {
            found.push_back(window->handle());
        }
    }
    return found;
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

// Windows are taken off the list under its lock and deleted outside it:
// closing a window sends messages.
void FCOasys::removeWindow(const FCString& name) {
    FCVWin* window = nullptr;
    {
        FCAutoLock guard(m_windowListLock);
        window = findListed(name);
        if (window) {
            m_windows.remove(window, false);
        }
    }
    delete window;
}

void FCOasys::deleteAllWindows() {
    std::vector<FCVWin*> windows;
    {
        FCAutoLock guard(m_windowListLock);
        while (FCVWin* window = m_windows.first()) {
            m_windows.remove(window, false);
            windows.push_back(window);
        }
    }
    for (FCVWin* window : windows) {
        delete window;
    }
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
