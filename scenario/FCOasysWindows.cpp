// The host's window list, worked on by the window thread.
#include "scenario/FCOasys.h"

#include "app/window/FCDummyWindow.h"
#include "app/window/FCMenu.h"
#include "app/window/FCScreenWindow.h"
#include "compose/FCLayerViewport.h"
#include "compose/FCPopupViewport.h"
#include "foundation/Diagnostic.h"

#include <memory>
#include <new>

namespace {

constexpr int viewportKind = 5;
constexpr int framedPopupKind = 6;
constexpr int barePopupKind = 8;
constexpr int screenWindowKind = 12;
constexpr int viewport24Kind = 13;
constexpr int layerViewportKind = 14;

// Positions of a pop-up request with a meaning of their own.
constexpr int fullScreenPosition = -5;
constexpr int atCursorPosition = -2;

// The request's rectangle, or the parent's client area when it is empty.
RECT placementOf(const UxWindowRequest& request, HWND parent) {
    RECT rect = request.rect;
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        RECT client{};
        platform::getClientRect(parent, &client);
        rect = {rect.left, rect.top, rect.left + client.right, rect.top + client.bottom};
    }
    return rect;
}

// Creates the window of a made object; null (and the object deleted) when
// the window cannot be made.
template <class Window> Window* created(std::unique_ptr<Window> window) {
    return window->create() ? window.release() : nullptr;
}

template <class Viewport> Viewport* viewportOf(const UxWindowRequest& request, HWND parent) {
    const RECT rect = placementOf(request, parent);
    Viewport* viewport = created(std::make_unique<Viewport>(
        parent, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    if (viewport) {
        viewport->setPicture(request.background, request.fillColour);
    }
    return viewport;
}

// Memory that cannot be had for the window throws with the given place.
template <class Make> FCVWin* madeOrThrow(const char* place, Make make) {
    try {
        return make();
    } catch (const std::bad_alloc&) {
        throw NotEnoughMemoryException(place);
    } catch (const NotEnoughMemoryException&) {
        throw NotEnoughMemoryException(place);
    }
}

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
    window->setName(request.name);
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

// The kinds this system can make; any other kind makes nothing.
FCVWin* FCOasys::makeWindow(const UxWindowRequest& request, HWND parent) {
    switch (request.kind) {
    case viewportKind:
        return viewportOf<FCViewport>(request, parent);
    case viewport24Kind:
        return viewportOf<FCViewport24>(request, parent);
    case layerViewportKind:
        return madeOrThrow("winCreate - layerViewport",
                           [&] { return viewportOf<FCLayerViewport>(request, parent); });
    case framedPopupKind:
    case barePopupKind:
        return madeOrThrow("FCOasys - winCreate", [&] { return makePopup(request, parent); });
    case screenWindowKind:
        return created(std::make_unique<FCScreenWindow>(parent, request.name));
    default:
        return nullptr;
    }
}

// A pop-up window at the request's rectangle (screen coordinates; at -5,-5
// the whole screen from the parent's origin; at -2,-2 at the mouse cursor,
// the rectangle's right and bottom giving the size) with a viewport of its
// size inside, listed before it.
FCVWin* FCOasys::makePopup(const UxWindowRequest& request, HWND parent) {
    POINT at{request.rect.left, request.rect.top};
    int width = request.rect.right - request.rect.left;
    int height = request.rect.bottom - request.rect.top;
    if (at.x == fullScreenPosition && at.y == fullScreenPosition) {
        at = {0, 0};
        platform::clientToScreen(parent, &at);
        width = platform::getSystemMetrics(SM_CXSCREEN);
        height = platform::getSystemMetrics(SM_CYSCREEN);
    } else if (at.x == atCursorPosition && at.y == atCursorPosition) {
        platform::getCursorPos(&at);
        width = request.rect.right;
        height = request.rect.bottom;
    }
    FCPopupViewport* popup = created(std::make_unique<FCPopupViewport>(
        parent, at.x, at.y, width, height, request.kind == framedPopupKind));
    if (!popup) {
        return nullptr;
    }
    RECT client{};
    platform::getClientRect(popup->handle(), &client);
    auto inner = std::make_unique<FCViewport>(popup->handle(), 0, 0, client.right, client.bottom);
    if (!inner->create()) {
        delete popup;
        return nullptr;
    }
    inner->setPicture(request.background, request.fillColour);
    FCString innerName(request.name);
    innerName.append(".viewport");
    inner->setName(innerName);
    popup->setInner(inner.get());
    FCAutoLock guard(m_windowListLock);
    m_windows.append(inner.release(), true);
    return popup;
}

// Windows are taken off the list under its lock and deleted outside it:
// closing a window sends messages. A pop-up goes with its inner viewport.
void FCOasys::removeWindow(const FCString& name) {
    std::vector<FCVWin*> unlisted;
    {
        FCAutoLock guard(m_windowListLock);
        FCVWin* window = findListed(name);
        if (!window) {
            return;
        }
        if (auto* popup = dynamic_cast<FCPopupViewport*>(window)) {
            unlist(popup->inner(), unlisted);
        }
        unlist(window, unlisted);
    }
    for (FCVWin* window : unlisted) {
        delete window;
    }
}

// Takes one window off the list (under the list's lock) and lets go of it
// as the game's layer viewport when it is that.
void FCOasys::unlist(FCVWin* window, std::vector<FCVWin*>& unlisted) {
    if (!window) {
        return;
    }
    if (window == static_cast<FCVWin*>(m_layerViewport.load())) {
        setLayerViewport(nullptr, nullptr);
    }
    m_windows.remove(window, false);
    unlisted.push_back(window);
}

void FCOasys::deleteAllWindows() {
    std::vector<FCVWin*> unlisted;
    {
        FCAutoLock guard(m_windowListLock);
        setLayerViewport(nullptr, nullptr);
        while (FCVWin* window = m_windows.first()) {
            m_windows.remove(window, false);
            unlisted.push_back(window);
        }
    }
    for (FCVWin* window : unlisted) {
        delete window;
    }
}

// Window thread, which alone deletes windows: the pop-ups found under the
// list's lock stay alive while they are sent their activation outside it.
void FCOasys::activatePopups(int active) {
    std::vector<FCPopupViewport*> popups;
    {
        FCAutoLock guard(m_windowListLock);
        for (FCVWin* window : m_windows) {
            if (auto* popup = dynamic_cast<FCPopupViewport*>(window)) {
                popups.push_back(popup);
            }
        }
    }
    for (FCPopupViewport* popup : popups) {
        popup->activate(active);
        platform::sendMessage(popup->handle(), WM_NCACTIVATE, WPARAM(active), 0);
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
