// Windows and their tree: creation, destruction, window longs, placement and
// visibility. Messages are in WindowMessages.cpp, painting in WindowPaint.cpp.
#include "platform/window/Window.h"

#include "platform/window/WindowBackend.h"
#include "platform/window/WindowInternal.h"
#include "platform/window/WindowRegistry.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Size given to a top-level window created with CW_USEDEFAULT; a child gets 0 by 0.
constexpr int DEFAULT_WIDTH = 640;
constexpr int DEFAULT_HEIGHT = 480;

// A default x also sets y to 0, whatever y was, and negative sizes clamp to 0. For example, (10,
// 20, -5, 30) gives {10,20,10,50}.
RECT initialRect(bool child, int x, int y, int width, int height) {
    if (x == CW_USEDEFAULT) {
        x = y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : DEFAULT_WIDTH;
        height = child ? 0 : DEFAULT_HEIGHT;
    }
    return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// Registers the record of a new window; null when the class or the parent is
// missing.
HWND addWindowRecord(DWORD exStyle, const char* className, const char* title, DWORD style,
                     RECT rect, HWND parent, HMENU menu, HINSTANCE instance) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    auto windowClass = registry.findClass(className);
    const bool child = (style & WS_CHILD) != 0;
    // A child needs a registered parent. For a top-level window the parent, if any, is only used
    // to find the owner: the top-level root of that parent.
    if (!windowClass || (child && !registry.find(parent))) {
        return nullptr;
    }
    auto record = std::make_unique<WindowRecord>();
    record->windowClass = windowClass;
    record->proc = windowClass->info.lpfnWndProc;
    record->parent = child ? parent : nullptr;
    record->owner = child ? nullptr : getAncestor(parent, GA_ROOT);
    // The visible, minimised and maximised bits live in the record's state rather than in style.
    // Visibility is applied later through showWindow, and GWL_STYLE reads add the bits back
    // through stateStyle.
    record->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    record->exStyle = exStyle;
    record->rect = rect;
    record->title = title ? title : "";
    // The class's extra bytes start zeroed; a negative cbWndExtra gives none.
    record->extra.assign(std::size_t(std::max(windowClass->info.cbWndExtra, 0)), 0);
    record->instance = instance;
    record->menu = menu;
    // The creating thread owns the window; destroyWindow succeeds only on that thread.
    record->thread = callingThread();
    // Only top-level windows get a frame, sized to their rectangle; children draw into their
    // top-level window's frame.
    if (!child) {
        record->frame =
            std::make_shared<WindowFrame>(rect.right - rect.left, rect.bottom - rect.top);
    }
    return registry.add(std::move(record)).handle;
}

// WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE; false when the window refuses
// to be created.
bool runCreationMessages(HWND window, CREATESTRUCT& create) {
    const LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // A zero result from WM_NCCREATE refuses the window; so does -1 from WM_CREATE below.
    if (!sendMessage(window, WM_NCCREATE, 0, createParam)) {
        return false;
    }
    RECT clientRect{create.x, create.y, create.x + create.cx, create.y + create.cy};
    sendMessage(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&clientRect));
    return sendMessage(window, WM_CREATE, 0, createParam) != -1;
}

// WM_SIZE and WM_MOVE with the placement the window was created with (in its
// parent's client coordinates for a child window).
void sendSizeAndMove(HWND window, WPARAM sizeKind) {
    RECT rect{};
    {
        // The rectangle is copied under the lock and the messages are sent after it is released,
        // so the lock is not held while the window procedure runs.
        LockedWindow record(window);
        if (record) {
            rect = record->rect;
        }
    }
    sendMessage(window, WM_SIZE, sizeKind,
                MAKELONG(WORD(rect.right - rect.left), WORD(rect.bottom - rect.top)));
    sendMessage(window, WM_MOVE, 0, MAKELONG(WORD(rect.left), WORD(rect.top)));
}

std::vector<HWND> ownedWindows(HWND window) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    std::vector<HWND> owned;
    // Only top-level windows can be owned, so only they are searched.
    for (HWND top : registry.topLevels()) {
        if (WindowRecord* record = registry.find(top); record && record->owner == window) {
            owned.push_back(top);
        }
    }
    return owned;
}

// WM_DESTROY reaches a window before its children, WM_NCDESTROY after them.
void destroyTree(HWND window) {
    {
        // The flag is set under the lock, so a destroy entered again from a WM_DESTROY handler
        // returns at once and each window gets its messages once.
        LockedWindow record(window);
        if (!record || record->destroying) {
            return;
        }
        record->destroying = true;
    }
    sendMessage(window, WM_DESTROY, 0, 0);
    // childWindows returns a copy, so children leaving the registry during the recursion do not
    // disturb this loop.
    for (HWND child : childWindows(window)) {
        destroyTree(child);
    }
    sendMessage(window, WM_NCDESTROY, 0, 0);
    // The window's state is forgotten and its record removed only after WM_NCDESTROY. The backend
    // hears of a top-level window after the registry lock is released.
    forgetWindowState(window);
    bool topLevel = false;
    {
        WindowRegistry& registry = WindowRegistry::instance();
        std::lock_guard guard(registry.mutex());
        if (WindowRecord* record = registry.find(window)) {
            topLevel = !record->isChild();
            registry.remove(window);
        }
    }
    if (topLevel) {
        windowBackend().topLevelDestroyed(window);
    }
}

// The screen position of the window's client origin and its size.
bool placementOf(HWND window, POINT* origin, SIZE* size) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    WindowRecord* record = registry.find(window);
    if (!record) {
        return false;
    }
    if (origin) {
        *origin = screenOrigin(*record);
    }
    if (size) {
        *size = SIZE{record->width(), record->height()};
    }
    return true;
}

} // namespace

std::vector<HWND> childWindows(HWND window) {
    LockedWindow record(window);
    // A copy, so callers can walk it without holding the lock.
    return record ? record->children : std::vector<HWND>{};
}

void forgetWindowsOfThread(ThreadId thread) {
    // Sends no messages: the records of every window of the thread, and of children whose parent
    // is already in gone, simply leave the registry. This assumes allWindows lists parents before
    // their children.
    std::vector<HWND> gone; // children after their parents
    std::vector<HWND> goneTopLevels;
    {
        WindowRegistry& registry = WindowRegistry::instance();
        std::lock_guard guard(registry.mutex());
        for (HWND window : registry.allWindows()) {
            WindowRecord* record = registry.find(window);
            const WindowRecord* parent =
                record->isChild() ? registry.find(record->parent) : nullptr;
            const bool parentGone =
                parent && std::find(gone.begin(), gone.end(), parent->handle) != gone.end();
            if (record->thread == thread || parentGone) {
                gone.push_back(window);
                if (!record->isChild()) {
                    goneTopLevels.push_back(window);
                }
            }
        }
        // Removed in reverse, so children leave before their parents.
        for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
            registry.remove(*it);
        }
    }
    // State and backend notifications are handled after the registry lock is released.
    for (HWND window : gone) {
        forgetWindowState(window);
    }
    for (HWND window : goneTopLevels) {
        windowBackend().topLevelDestroyed(window);
    }
}

bool registerClass(const WNDCLASSEX& cls) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    return registry.addClass(cls);
}

bool unregisterClass(const char* className) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    return registry.removeClass(className);
}

bool classInfo(const char* className, WNDCLASSEX* out) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    auto found = registry.findClass(className);
    // out may be null, to test only whether the class exists.
    if (found && out) {
        *out = found->info;
    }
    return found != nullptr;
}

HWND createWindow(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                  int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param) {
    const bool child = (style & WS_CHILD) != 0;
    const RECT rect = initialRect(child, x, y, width, height);
    HWND window = addWindowRecord(exStyle, className, title, style, rect, parent, menu, instance);
    if (!window) {
        return nullptr;
    }
    if (!child) {
        // The backend learns of a top-level window before any creation message, and
        // WM_GETMINMAXINFO comes before WM_NCCREATE.
        windowBackend().topLevelCreated(window);
        MINMAXINFO limits{};
        sendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    }
    CREATESTRUCT create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = rect.right - rect.left;
    create.cy = rect.bottom - rect.top;
    create.x = rect.left;
    create.y = rect.top;
    create.style = LONG(style);
    create.lpszName = title;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // On refusal the half-made window is destroyed, so its WM_DESTROY and WM_NCDESTROY still
    // arrive.
    if (!runCreationMessages(window, create)) {
        destroyWindow(window);
        return nullptr;
    }
    // The window procedure may have destroyed the window during its creation messages.
    if (!isWindow(window)) {
        return nullptr;
    }
    sendSizeAndMove(window, SIZE_RESTORED);
    if (child) {
        // The low word of wParam is WM_CREATE and the high word is the low 16 bits of menu, which
        // for a child holds its identifier.
        sendMessage(parent, WM_PARENTNOTIFY,
                    MAKELONG(WM_CREATE, WORD(reinterpret_cast<std::uintptr_t>(menu))),
                    reinterpret_cast<LPARAM>(window));
    }
    // WS_VISIBLE was stripped from the stored style, so it takes effect only here, after the
    // creation messages.
    if (style & WS_VISIBLE) {
        showWindow(window, SW_SHOW);
    }
    // Showing sends messages too, and the window may be destroyed while they run.
    return isWindow(window) ? window : nullptr;
}

bool destroyWindow(HWND window) {
    {
        LockedWindow record(window);
        // Unknown windows and windows of other threads give false, and nothing happens.
        if (!record || record->thread != callingThread()) {
            return false;
        }
    }
    // Hiding first sends WM_SHOWWINDOW and exposes the area before any WM_DESTROY. Owned windows
    // of other threads are left alone.
    showWindow(window, SW_HIDE);
    for (HWND owned : ownedWindows(window)) {
        if (windowThread(owned) == callingThread()) {
            destroyWindow(owned);
        }
    }
    destroyTree(window);
    return true;
}

bool isWindow(HWND window) {
    LockedWindow record(window);
    return bool(record);
}

ThreadId windowThread(HWND window) {
    LockedWindow record(window);
    // 0 for an unknown window.
    return record ? record->thread : 0;
}

HWND getParent(HWND window) {
    LockedWindow record(window);
    if (!record) {
        return nullptr;
    }
    // The parent for a child and the owner for a top-level window, which may be null.
    return record->isChild() ? record->parent : record->owner;
}

HWND getAncestor(HWND window, UINT kind) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    WindowRecord* record = registry.find(window);
    if (!record) {
        return nullptr;
    }
    if (kind == GA_PARENT) {
        return record->isChild() ? record->parent : nullptr;
    }
    // Climbs child links up to the top-level window; every kind other than GA_PARENT gets at least
    // this far.
    while (record->isChild()) {
        record = registry.find(record->parent);
    }
    if (kind == GA_ROOTOWNER) {
        // GA_ROOTOWNER then follows owners until a window has none registered.
        while (WindowRecord* owner = registry.find(record->owner)) {
            record = owner;
        }
    }
    return record->handle;
}

bool isChild(HWND parent, HWND window) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    // True for any descendant, not only direct children; the walk stops at the first top-level
    // window.
    for (WindowRecord* record = registry.find(window); record && record->isChild();
         record = registry.find(record->parent)) {
        if (record->parent == parent) {
            return true;
        }
    }
    return false;
}

HWND findWindow(const char* className, const char* title) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    // A null class name or title matches anything, but a named class that is not registered
    // matches nothing. Titles are compared exactly, and the first match in topLevels order wins.
    auto wanted = className ? registry.findClass(className) : nullptr;
    if (className && !wanted) {
        return nullptr;
    }
    for (HWND top : registry.topLevels()) {
        WindowRecord* record = registry.find(top);
        if ((!wanted || record->windowClass == wanted) && (!title || record->title == title)) {
            return top;
        }
    }
    return nullptr;
}

LONG_PTR getWindowLongPtr(HWND window, int index) {
    LockedWindow record(window);
    if (!record) {
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(record->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(record->instance);
    case GWLP_USERDATA:
        return record->userData;
    case GWL_STYLE:
        // The state bits kept apart from style are added back here.
        return LONG_PTR(record->style | stateStyle(*record));
    case GWL_EXSTYLE:
        return LONG_PTR(record->exStyle);
    default:
        break;
    }
    LONG_PTR value = 0;
    // Any other index is a byte offset into the class's extra bytes. The whole value must fit,
    // otherwise 0 is returned: with 16 extra bytes and an 8-byte LONG_PTR, index 8 reads and index
    // 9 returns 0.
    if (index >= 0 && std::size_t(index) + sizeof value <= record->extra.size()) {
        std::memcpy(&value, record->extra.data() + index, sizeof value);
    }
    return value;
}

LONG_PTR setWindowLongPtr(HWND window, int index, LONG_PTR value) {
    LockedWindow record(window);
    if (!record) {
        return 0;
    }
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(record->proc);
        // A null procedure is refused, but the current one is still returned.
        if (value) {
            record->proc = reinterpret_cast<WNDPROC>(value);
        }
        return old;
    case GWLP_USERDATA:
        std::swap(old, record->userData);
        record->userData = value;
        return old;
    case GWL_STYLE:
        old = LONG_PTR(record->style);
        // State bits cannot be set this way. The old value returned is the stored style, without
        // the state bits that getWindowLongPtr adds.
        record->style = DWORD(value) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
        return old;
    case GWL_EXSTYLE:
        old = LONG_PTR(record->exStyle);
        record->exStyle = DWORD(value);
        return old;
    default:
        break;
    }
    // Offsets out of range, and negative indexes not handled above, write nothing and return 0.
    if (index >= 0 && std::size_t(index) + sizeof value <= record->extra.size()) {
        std::memcpy(&old, record->extra.data() + index, sizeof old);
        std::memcpy(record->extra.data() + index, &value, sizeof value);
    }
    return old;
}

bool getWindowRect(HWND window, RECT* out) {
    POINT origin{};
    SIZE size{};
    // Windows have no non-client frame here, so the window rectangle is the client area placed at
    // its screen origin.
    if (!out || !placementOf(window, &origin, &size)) {
        return false;
    }
    *out = RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    return true;
}

bool getClientRect(HWND window, RECT* out) {
    SIZE size{};
    if (!out || !placementOf(window, nullptr, &size)) {
        return false;
    }
    *out = RECT{0, 0, size.cx, size.cy};
    return true;
}

bool clientToScreen(HWND window, POINT* point) {
    POINT origin{};
    if (!point || !placementOf(window, &origin, nullptr)) {
        return false;
    }
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool screenToClient(HWND window, POINT* point) {
    POINT origin{};
    if (!point || !placementOf(window, &origin, nullptr)) {
        return false;
    }
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

bool moveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
    // Keeps the z-order and activation; repaint false also skips the exposing and invalidation.
    return setWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool setWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    RECT before{};
    RECT after{};
    bool topLevel = false;
    std::shared_ptr<WindowFrame> frame;
    {
        WindowRegistry& registry = WindowRegistry::instance();
        std::lock_guard guard(registry.mutex());
        WindowRecord* record = registry.find(window);
        if (!record) {
            return false;
        }
        topLevel = !record->isChild();
        before = record->rect;
        after = before;
        // SWP_NOMOVE keeps the position, SWP_NOSIZE keeps the size, and negative sizes clamp to 0.
        // Before {0,0,100,50}, a move to (10,20) with SWP_NOSIZE gives {10,20,110,70}.
        if (!(flags & SWP_NOMOVE)) {
            after = RECT{x, y, x + (before.right - before.left), y + (before.bottom - before.top)};
        }
        if (!(flags & SWP_NOSIZE)) {
            after.right = after.left + std::max(width, 0);
            after.bottom = after.top + std::max(height, 0);
        }
        record->rect = after;
        // The shared_ptr copy keeps the frame alive for the resize after the lock is released.
        frame = record->frame;
        if (!(flags & SWP_NOZORDER)) {
            reorderSibling(*record, insertAfter);
        }
    }
    // Outside the registry's lock: drawing code holds the frame's lock while
    // it asks the registry for window geometry.
    if (frame) {
        frame->resize(after.right - after.left, after.bottom - after.top);
    }
    const bool moved = before.left != after.left || before.top != after.top;
    const bool sized = before.right - before.left != after.right - after.left ||
                       before.bottom - before.top != after.bottom - after.top;
    // WM_SIZE and WM_MOVE go out only for real changes, WM_SIZE with SIZE_MAXIMIZED while the
    // window is zoomed.
    if (sized) {
        sendMessage(window, WM_SIZE, isZoomed(window) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELONG(WORD(after.right - after.left), WORD(after.bottom - after.top)));
    }
    if (moved) {
        sendMessage(window, WM_MOVE, 0, MAKELONG(WORD(after.left), WORD(after.top)));
    }
    if (flags & SWP_SHOWWINDOW) {
        showWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    } else if (flags & SWP_HIDEWINDOW) {
        showWindow(window, SW_HIDE);
    }
    // A z-order change alone also repaints: the old rectangle is exposed and the window's tree is
    // invalidated.
    if (!(flags & SWP_NOREDRAW) && (moved || sized || !(flags & SWP_NOZORDER))) {
        exposeArea(window, before);
        invalidateTree(window);
    }
    // The backend is told last, after the messages and repaint requests.
    if (topLevel) {
        windowBackend().topLevelChanged(window);
    }
    return true;
}

bool showWindow(HWND window, int command) {
    ShowChange change;
    {
        LockedWindow record(window);
        if (!record) {
            return false;
        }
        // The state changes under the lock; all messages are sent after it is released.
        change = applyShowCommand(*record, command);
    }
    if (change.visibilityChanged) {
        sendMessage(window, WM_SHOWWINDOW, change.visibleNow, 0);
    }
    if (change.sizeKind >= 0) {
        // A minimised window reports 0 by 0; other size kinds report the client size.
        RECT rect{}; // a minimised window reports no size
        if (change.sizeKind != int(SIZE_MINIMIZED)) {
            getClientRect(window, &rect);
        }
        sendMessage(window, WM_SIZE, WPARAM(change.sizeKind),
                    MAKELONG(WORD(rect.right), WORD(rect.bottom)));
    }
    // A window that is now shown repaints its tree; one that became hidden exposes the rectangle
    // it occupied.
    if (change.visibleNow && (change.visibilityChanged || change.sizeKind >= 0)) {
        invalidateTree(window);
    } else if (change.visibilityChanged) {
        RECT rect{};
        LockedWindow record(window);
        if (record) {
            rect = record->rect;
        }
        exposeArea(window, rect);
    }
    if (change.topLevel) {
        windowBackend().topLevelChanged(window);
        // Activation applies only to top-level windows, after the backend has seen the change.
        if (change.activate) {
            setActiveWindow(window);
        }
    }
    // Returns whether the window was visible before the command, not whether the command
    // succeeded.
    return change.wasVisible;
}

bool isWindowVisible(HWND window) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    WindowRecord* record = registry.find(window);
    return record && isShownOnScreen(*record, false);
}

bool isIconic(HWND window) {
    LockedWindow record(window);
    return record && record->minimized;
}

bool isZoomed(HWND window) {
    LockedWindow record(window);
    return record && record->maximized;
}

bool enableWindow(HWND window, bool enable) {
    bool wasDisabled = false;
    {
        LockedWindow record(window);
        if (!record) {
            return false;
        }
        wasDisabled = (record->style & WS_DISABLED) != 0;
        record->style = enable ? (record->style & ~WS_DISABLED) : (record->style | WS_DISABLED);
    }
    // Equal values mean the state flipped: a window that was disabled and is now enabled sends
    // WM_ENABLE, while enabling an enabled window sends nothing.
    if (wasDisabled == enable) {
        sendMessage(window, WM_ENABLE, enable, 0);
    }
    // The previous disabled state, as in Win32.
    return wasDisabled;
}

bool isWindowEnabled(HWND window) {
    LockedWindow record(window);
    return record && !(record->style & WS_DISABLED);
}

bool setWindowText(HWND window, const char* text) {
    {
        LockedWindow record(window);
        if (!record) {
            return false;
        }
        record->title = text ? text : "";
        // Only top-level titles reach the backend, and only after the lock is released.
        if (record->isChild()) {
            return true;
        }
    }
    windowBackend().topLevelChanged(window);
    return true;
}

int getWindowText(HWND window, char* buffer, int size) {
    LockedWindow record(window);
    if (!record || !buffer || size <= 0) {
        return 0;
    }
    // Truncates to size - 1 and always writes the terminator: "Hello" into 4 bytes gives "Hel" and
    // returns 3.
    const int length = std::min(int(record->title.size()), size - 1);
    std::memcpy(buffer, record->title.data(), std::size_t(length));
    buffer[length] = '\0';
    return length;
}

int getSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return windowBackend().screenSize().cx;
    case SM_CYSCREEN:
        return windowBackend().screenSize().cy;
    case SM_CMONITORS:
        // At least one monitor is reported, even when the backend lists none.
        return std::max(1, int(windowBackend().monitors().size()));
    default:
        return 0;
    }
}

} // namespace platform
