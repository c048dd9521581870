/*
 * A base window that ties a C++ object to a Win32 window. createRegistered passes this as the
 * creation parameter, and windowProcedure stores it in the window's extra bytes on WM_CREATE.
 * Every later message then goes through dispatch to virtual handlers. Creation builds a class
 * record from overridable members, registers it or reuses an existing class, then creates, shows
 * and updates the window and calls onCreated. WM_DESTROY clears the handles, and the destructor
 * closes a live window and detaches itself, so later messages get default processing.
 */
#include "app/window/FCWindow.h"

namespace {

// These are the WM_USER and WM_APP message ranges; dispatch sends each whole range to onUser or
// onApp.
constexpr UINT USER_FIRST = 0x0400;
constexpr UINT USER_LAST = 0x7FFF;
constexpr UINT APP_FIRST = 0x8000;
constexpr UINT APP_LAST = 0xBFFF;

// The standard application icon; icons are not drawn by this system's
// desktop, the handle only tells a window with an icon from one without.
HICON applicationIcon() {
    static int icon = IDI_APPLICATION;
    return &icon;
}

} // namespace

FCWindow::FCWindow(HWND parent) : m_parent(parent), m_dragFlag(0) {}

FCWindow::~FCWindow() {
    // This runs in FCWindow's destructor, so WM_CLOSE reaches FCWindow's own onClose and
    // onDestroy, not a subclass's overrides. When the window closes, the WM_DESTROY case clears
    // m_handle, and the second check finds nothing live.
    if (isLive()) {
        platform::sendMessage(m_handle, WM_CLOSE, 0, 0);
    }
    // A window that refused to close must not reach this object any more.
    if (isLive() && platform::getWindowLongPtr(m_handle, 0) == reinterpret_cast<LONG_PTR>(this)) {
        platform::setWindowLongPtr(m_handle, 0, 0);
    }
}

int FCWindow::kind() const {
    return 2;
}

LRESULT FCWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Slot 0 stays zero until WM_CREATE sets it. Messages sent earlier during creation, and those
    // after the destructor cleared the slot, go straight to default processing.
    auto* object = reinterpret_cast<FCWindow*>(platform::getWindowLongPtr(window, 0));
    if (object) {
        return object->dispatch(message, wParam, lParam);
    }
    if (message != WM_CREATE) {
        return platform::defWindowProc(window, message, wParam, lParam);
    }
    object = static_cast<FCWindow*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
    platform::setWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(object));
    // The handle is known from WM_CREATE on, so that handlers of the
    // messages of creation can use it.
    object->m_handle = window;
    // WM_CREATE's wParam is replaced by the window handle, so onCreate receives the handle there.
    return object->dispatch(WM_CREATE, reinterpret_cast<WPARAM>(window), lParam);
}

LRESULT FCWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // The range checks come first, so no message in these ranges reaches the switch.
    if (message >= USER_FIRST && message <= USER_LAST) {
        return onUser(message, wParam, lParam);
    }
    if (message >= APP_FIRST && message <= APP_LAST) {
        return onApp(message, wParam, lParam);
    }
    switch (message) {
    case WM_PAINT:
        return paintMessage(wParam, lParam);
    case WM_CLOSE:
        // TRUE from onClose lets default processing destroy the window; FALSE returns 0 and keeps
        // it open.
        return onClose(wParam, lParam) ? defaultProcessing(WM_CLOSE, wParam, lParam) : 0;
    case WM_DESTROY: {
        // onDestroy runs while the handle is still set. Clearing it afterwards makes isLive false
        // and turns post into a no-op for this object.
        const LRESULT result = onDestroy(wParam, lParam);
        m_handle = nullptr;
        m_parent.setHandle(nullptr);
        return result;
    }
    case WM_CREATE:
        return onCreate(wParam, lParam);
    case WM_SETCURSOR:
        return onSetCursor(wParam, lParam);
// Each entry in the handler lists becomes a case that calls its handler with the message's
// parameters.
#define FC_DISPATCH_HANDLER(name, msg)                                                             \
    case msg:                                                                                      \
        return name(wParam, lParam);
        FC_WINDOW_HANDLERS_BEFORE_SETCURSOR(FC_DISPATCH_HANDLER)
        FC_WINDOW_HANDLERS_AFTER_SETCURSOR(FC_DISPATCH_HANDLER)
#undef FC_DISPATCH_HANDLER
    default:
        return onDefault(message, wParam, lParam);
    }
}

LRESULT FCWindow::paintMessage(WPARAM wParam, LPARAM lParam) {
    // With no update region there is nothing to paint, so default processing handles the message.
    // Otherwise the hooks bracket one beginPaint/endPaint pair, which validates the region.
    if (!platform::getUpdateRect(m_handle, nullptr, false)) {
        return defaultProcessing(WM_PAINT, wParam, lParam);
    }
    onPaintBegin();
    PAINTSTRUCT paint;
    platform::beginPaint(m_handle, &paint);
    onPaint(paint);
    platform::endPaint(m_handle, &paint);
    onPaintEnd();
    return 0;
}

LRESULT FCWindow::defaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) {
    return platform::defWindowProc(m_handle, message, wParam, lParam);
}

int FCWindow::createWindow(const char* className) {
    // Uses a class that is already registered. A live window makes this return 0 without creating
    // another.
    if (isLive()) {
        return 0;
    }
    return createRegistered(className, false);
}

WNDCLASSEX FCWindow::classRecord() {
    // Gathers the class from the overridable members, with windowProcedure as the procedure. The
    // small icon stays null here, and only createEx fills it.
    WNDCLASSEX cls{};
    cls.style = classStyle();
    cls.lpfnWndProc = windowProcedure;
    cls.cbClsExtra = classExtraBytes();
    cls.cbWndExtra = windowExtraBytes();
    cls.hIcon = icon();
    cls.hCursor = classCursor();
    cls.hbrBackground = background();
    cls.lpszMenuName = menuName();
    cls.lpszClassName = className();
    return cls;
}

int FCWindow::create() {
    return createFromClass(classRecord());
}

int FCWindow::createEx() {
    WNDCLASSEX cls = classRecord();
    cls.hIconSm = smallIcon();
    return createFromClass(cls);
}

int FCWindow::createFromClass(const WNDCLASSEX& cls) {
    if (isLive()) {
        return 0;
    }
    // An existing class (the usual reason registration fails) is used as it is.
    const int result = platform::registerClass(cls) ? createRegistered(cls.lpszClassName, true)
                                                    : createWindow(cls.lpszClassName);
    // When there is no class cursor, the arrow is set once after a successful creation.
    if (result && !classCursor()) {
        platform::setCursor(platform::loadCursor(IDC_ARROW));
    }
    return result;
}

int FCWindow::createRegistered(const char* className, bool askAcceptance) {
    // this goes in as the creation parameter that windowProcedure stores on WM_CREATE. If creation
    // fails, the handle is null and the result is 0.
    m_handle = platform::createWindow(exStyle(), className, title(), style(), x(), y(), width(),
                                      height(), parentHandle(), menu(), nullptr, this);
    if (!isLive()) {
        return 0;
    }
    // A refusal returns 0 before the window is shown or onCreated runs.
    if (askAcceptance && !acceptCreated()) {
        return 0;
    }
    platform::showWindow(m_handle, showCommand());
    update();
    onCreated();
    return 1;
}

void FCWindow::setCursor(const FCCursor& cursor) {
    m_cursor.take(cursor);
}

void FCWindow::setCursor(const char* nameOrId) {
    // A number always reloads and forgets the last file name. The same file name as last time
    // returns early and keeps the loaded cursor.
    if (isResourceNumber(nameOrId)) {
        m_cursorName = "";
    } else if (m_cursorName == nameOrId) {
        return;
    } else {
        m_cursorName = nameOrId;
    }
    m_cursor.load(nameOrId);
}

UINT FCWindow::classStyle() {
    return CS_HREDRAW | CS_VREDRAW;
}
int FCWindow::classExtraBytes() {
    return 0;
}
// The object's address lives at offset 0: a pointer's worth of bytes.
int FCWindow::windowExtraBytes() {
    return int(sizeof(LONG_PTR));
}
HICON FCWindow::icon() {
    return applicationIcon();
}
HCURSOR FCWindow::classCursor() {
    return nullptr;
}
HBRUSH FCWindow::background() {
    return reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_WINDOW + 1));
}
const char* FCWindow::menuName() {
    return nullptr;
}
const char* FCWindow::className() {
    return "FCWindow";
}
HICON FCWindow::smallIcon() {
    return nullptr;
}
DWORD FCWindow::exStyle() {
    return 0;
}
const char* FCWindow::title() {
    return "FCWindow";
}
DWORD FCWindow::style() {
    return WS_OVERLAPPEDWINDOW;
}
int FCWindow::x() {
    return CW_USEDEFAULT;
}
int FCWindow::y() {
    return CW_USEDEFAULT;
}
int FCWindow::width() {
    return CW_USEDEFAULT;
}
int FCWindow::height() {
    return CW_USEDEFAULT;
}
HWND FCWindow::parentHandle() {
    return m_parent.handle();
}
HMENU FCWindow::menu() {
    return loadMenu(nullptr);
}
// Menus are not resources of this system's modules: no name loads one.
HMENU FCWindow::loadMenu(const char* name) {
    return nullptr;
}
int FCWindow::showCommand() {
    return SW_SHOWNORMAL;
}
bool FCWindow::acceptCreated() {
    return true;
}
void FCWindow::onCreated() {}

BOOL FCWindow::onClose(WPARAM wParam, LPARAM lParam) {
    return TRUE;
}

LRESULT FCWindow::onDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultProcessing(message, wParam, lParam);
}

void FCWindow::onPaintBegin() {}
void FCWindow::onPaint(PAINTSTRUCT& paint) {}
void FCWindow::onPaintEnd() {}

LRESULT FCWindow::onUser(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultProcessing(message, wParam, lParam);
}

LRESULT FCWindow::onApp(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultProcessing(message, wParam, lParam);
}

LRESULT FCWindow::onDestroy(WPARAM wParam, LPARAM lParam) {
    // Default processing receives WM_DESTROY with zero parameters, not the ones this handler was
    // given.
    return defaultProcessing(WM_DESTROY, 0, 0);
}

LRESULT FCWindow::onCreate(WPARAM wParam, LPARAM lParam) {
    return 0;
}

LRESULT FCWindow::onSetCursor(WPARAM wParam, LPARAM lParam) {
    // The window's own cursor is set only in the client area (HTCLIENT in lParam's low word) and
    // only when there is a handle. Returning 0 there skips default processing; everywhere else
    // default processing decides.
    if (m_cursor.handle() && LOWORD(std::uintptr_t(lParam)) == HTCLIENT) {
        platform::setCursor(m_cursor.handle());
        return 0;
    }
    return defaultProcessing(WM_SETCURSOR, wParam, lParam);
}

// Each handler from the lists gets this default body, which forwards its own message to default
// processing.
#define FC_DEFINE_HANDLER(name, message)                                                           \
    LRESULT FCWindow::name(WPARAM wParam, LPARAM lParam) {                                         \
        return defaultProcessing(message, wParam, lParam);                                         \
    }
FC_WINDOW_HANDLERS_BEFORE_SETCURSOR(FC_DEFINE_HANDLER)
FC_WINDOW_HANDLERS_AFTER_SETCURSOR(FC_DEFINE_HANDLER)
#undef FC_DEFINE_HANDLER

void FCWindow::windowRect(RECT& out) const {
    out = RECT{};
    platform::getWindowRect(m_handle, &out);
}

void FCWindow::clientRect(RECT& out) const {
    out = RECT{};
    platform::getClientRect(m_handle, &out);
}

void FCWindow::enable(bool enabled) {
    platform::enableWindow(m_handle, enabled);
}

bool FCWindow::isEnabled() const {
    return platform::isWindowEnabled(m_handle);
}

void FCWindow::bringToForeground() {
    platform::setForegroundWindow(m_handle);
}

bool FCWindow::post(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Both post calls return false without posting when their handle is null.
    return m_handle && platform::postMessage(m_handle, message, wParam, lParam);
}

bool FCWindow::postToParent(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_parent.handle() && platform::postMessage(m_parent.handle(), message, wParam, lParam);
}

HWND FCWindow::topLevel() const {
    return platform::getAncestor(m_handle, GA_ROOT);
}
