/*
 * Exercises the FCWindow framework. Create binds the object to its new window, runs acceptCreated
 * and onCreated, and routes messages to virtual slots. WM_USER through 0x7FFF goes to onUser,
 * WM_APP through 0xBFFF goes to onApp, and other unlisted messages go to onDefault. Further tests
 * cover closing, deleting objects, painting, cursors, the derived window classes, the application
 * loop and popup menus. RecordingWindow appends each handler's name to calls, and the checks
 * compare or count those names; the fields it adds let a test steer or observe close, acceptance
 * and creation.
 */
#include "WindowTestSupport.h"

#include "app/window/FCAppWindow.h"
#include "app/window/FCChildWindow.h"
#include "app/window/FCDummyWindow.h"
#include "app/window/FCMenu.h"
#include "app/window/FCScreenWindow.h"
#include "platform/Backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using windowtest::pumpPending;

namespace {

// Records which handler each message reached.
class RecordingWindow : public FCWindow {
public:
    // Built with a null parent, so it creates a top-level window at 10, 20 sized 64 x 48.
    RecordingWindow() : FCWindow(nullptr) {}
    std::vector<std::string> calls;
    BOOL allowClose = TRUE;
    int createWindowCalls = 0;
    bool accept = true;
    WPARAM createWParam = 0;

    // A plain pointer rather than a constant, so a test can switch to a class that has not been
    // registered yet.
    const char* windowClass = "RecordingWindow";
    const char* className() override { return windowClass; }
    int x() override { return 10; }
    int y() override { return 20; }
    int width() override { return 64; }
    int height() override { return 48; }
    bool acceptCreated() override { return accept; }
    void onCreated() override { calls.push_back("onCreated"); }
    // Counts each call and still calls the base, so creation behaves as usual.
    int createWindow(const char* className) override {
        ++createWindowCalls;
        return FCWindow::createWindow(className);
    }
    BOOL onClose(WPARAM, LPARAM) override {
        calls.push_back("onClose");
        return allowClose;
    }
    LRESULT onDefault(UINT message, WPARAM wParam, LPARAM lParam) override {
        calls.push_back("onDefault");
        return FCWindow::onDefault(message, wParam, lParam);
    }
    // The return values 41 and 42 differ from default processing's 0, which shows which slot
    // answered.
    LRESULT onUser(UINT, WPARAM, LPARAM) override {
        calls.push_back("onUser");
        return 41;
    }
    LRESULT onApp(UINT, WPARAM, LPARAM) override {
        calls.push_back("onApp");
        return 42;
    }
    LRESULT onCreate(WPARAM wParam, LPARAM) override {
        createWParam = wParam;
        return 0;
    }
    void onPaintBegin() override { calls.push_back("onPaintBegin"); }
    void onPaint(PAINTSTRUCT&) override { calls.push_back("onPaint"); }
    void onPaintEnd() override { calls.push_back("onPaintEnd"); }
    LRESULT onDestroy(WPARAM wParam, LPARAM lParam) override {
        calls.push_back("onDestroy");
        return FCWindow::onDestroy(wParam, lParam);
    }
};

int count(const std::vector<std::string>& calls, const char* name) {
    return int(std::count(calls.begin(), calls.end(), name));
}

TEST(WindowFramework, CreationBindsTheObjectAndRunsTheHooks) {
    RecordingWindow window;
    // The object stored in extra-data slot 0 is what lets messages find their handler object.
    ASSERT_EQ(window.create(), 1);
    EXPECT_EQ(window.createWParam, reinterpret_cast<WPARAM>(window.handle()))
        << "during WM_CREATE wParam is the new window";
    EXPECT_EQ(platform::getWindowLongPtr(window.handle(), 0), reinterpret_cast<LONG_PTR>(&window));
    EXPECT_TRUE(platform::isWindowVisible(window.handle()));
    EXPECT_EQ(count(window.calls, "onCreated"), 1);
    EXPECT_EQ(window.create(), 0) << "a live window is not created twice";
    EXPECT_EQ(window.kind(), 2);
}

// Only the second object's counter is checked: with the class already registered, its create()
// calls the createWindow hook exactly once.
TEST(WindowFramework, TheSecondWindowOfAClassIsCreatedThroughCreateWindow) {
    RecordingWindow first;
    RecordingWindow second;
    ASSERT_EQ(first.create(), 1);
    ASSERT_EQ(second.create(), 1);
    EXPECT_EQ(second.createWindowCalls, 1);
    EXPECT_NE(first.handle(), second.handle());
}

TEST(WindowFramework, RefusedAcceptanceReportsFailureWithoutShowing) {
    platform::unregisterClass("RefusedWindow"); // registered anew: acceptance is asked
    RecordingWindow window;
    window.windowClass = "RefusedWindow";
    window.accept = false;
    // Create reports failure, the window stays hidden and onCreated never runs.
    EXPECT_EQ(window.create(), 0);
    EXPECT_FALSE(platform::isWindowVisible(window.handle()));
    EXPECT_EQ(count(window.calls, "onCreated"), 0);
}

TEST(WindowFramework, MessagesReachTheirSlots) {
    RecordingWindow window;
    ASSERT_EQ(window.create(), 1);
    const HWND handle = window.handle();
    struct Case {
        UINT message;
        const char* handler; // null: answered by default processing, no recorded slot
        LRESULT result;
    };
    // The boundary values test the range ends: 0x7FFF and 0xBFFF are the last values in the user
    // and app ranges, and 0xC000 falls outside both.
    const Case cases[] = {
        {WM_COMMAND, nullptr, 0}, // slot 48, not slot 37
        {WM_NULL, "onDefault", 0},
        {WM_MOUSEWHEEL, "onDefault", 0},
        {WM_NCMOUSEMOVE, "onDefault", 0},
        {WM_USER, "onUser", 41},
        {0x7FFF, "onUser", 41},
        {WM_APP, "onApp", 42},
        {0xBFFF, "onApp", 42},
        {0xC000, "onDefault", 0},
    };
    for (const Case& c : cases) {
        // The list is cleared before each message, so only the slots reached by that message are
        // compared.
        window.calls.clear();
        EXPECT_EQ(platform::sendMessage(handle, c.message, 0, 0), c.result) << c.message;
        if (c.handler) {
            EXPECT_EQ(window.calls, std::vector<std::string>{c.handler}) << c.message;
        } else {
            EXPECT_TRUE(window.calls.empty()) << c.message;
        }
    }
}

// Every table handler, overridden to record itself.
class EveryHandlerWindow : public FCWindow {
public:
    EveryHandlerWindow() : FCWindow(nullptr) {}
    std::string last;
    const char* className() override { return "EveryHandlerWindow"; }
// For each (name, message) pair in the handler lists, this defines an override that records its
// name and returns its own message number. That lets each reply be matched to its slot.
#define FC_RECORD_HANDLER(name, message)                                                           \
    LRESULT name(WPARAM, LPARAM) override {                                                        \
        last = #name;                                                                              \
        return message;                                                                            \
    }
    FC_WINDOW_HANDLERS_BEFORE_SETCURSOR(FC_RECORD_HANDLER)
    FC_WINDOW_HANDLERS_AFTER_SETCURSOR(FC_RECORD_HANDLER)
    FC_RECORD_HANDLER(onSetCursor, WM_SETCURSOR)
};

TEST(WindowFramework, EveryTableMessageReachesItsVirtualHandler) {
    EveryHandlerWindow window;
    ASSERT_EQ(window.create(), 1);
    struct Entry {
        const char* name;
        UINT message;
    };
    const Entry entries[] = {
#define FC_ENTRY(name, message) {#name, message},
        FC_WINDOW_HANDLERS_BEFORE_SETCURSOR(FC_ENTRY) FC_WINDOW_HANDLERS_AFTER_SETCURSOR(FC_ENTRY)
#undef FC_ENTRY
            {"onSetCursor", WM_SETCURSOR}};
    for (const Entry& entry : entries) {
        window.last.clear();
        // A reply equal to the message number, together with the recorded name, proves that the
        // message reached exactly that override.
        EXPECT_EQ(platform::sendMessage(window.handle(), entry.message, 0, 0),
                  LRESULT(entry.message));
        EXPECT_EQ(window.last, entry.name);
    }
}

TEST(WindowFramework, CloseQueryCanKeepTheWindow) {
    RecordingWindow window;
    ASSERT_EQ(window.create(), 1);
    const HWND handle = window.handle();
    // While onClose returns FALSE, WM_CLOSE leaves the window alive.
    window.allowClose = FALSE;
    platform::sendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_TRUE(platform::isWindow(handle));
    window.allowClose = TRUE;
    platform::sendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(platform::isWindow(handle));
    EXPECT_EQ(window.handle(), nullptr) << "WM_DESTROY clears the handle";
    EXPECT_EQ(count(window.calls, "onDestroy"), 1);
    // Because WM_DESTROY cleared the handle, the same object passes the "not created twice" check
    // again.
    EXPECT_EQ(window.create(), 1) << "the object can create its window again";
}

// Swallows WM_CLOSE and passes every other message to the framework's shared window procedure.
LRESULT keepOpen(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        return 0;
    }
    return FCWindow::windowProcedure(window, message, wParam, lParam);
}

TEST(WindowFramework, DeletingTheObjectClosesItsWindow) {
    auto* window = new RecordingWindow;
    ASSERT_EQ(window->create(), 1);
    const HWND handle = window->handle();
    delete window;
    EXPECT_FALSE(platform::isWindow(handle));

    // A window whose procedure was replaced by one that keeps it open
    // outlives its object without reaching it.
    auto* hooked = new RecordingWindow;
    hooked->create();
    const HWND kept = hooked->handle();
    platform::setWindowLongPtr(kept, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(keepOpen));
    // The destructor's close is ignored by keepOpen, so the window survives. Its slot 0 is
    // cleared, which means later messages cannot reach the deleted object. The window is then
    // destroyed by hand.
    delete hooked;
    ASSERT_TRUE(platform::isWindow(kept));
    EXPECT_EQ(platform::getWindowLongPtr(kept, 0), 0);
    platform::destroyWindow(kept);
}

TEST(WindowFramework, PaintRunsTheThreePaintSlotsOnlyWithAnUpdateRegion) {
    RecordingWindow window;
    ASSERT_EQ(window.create(), 1);
    // Draining the initial paint leaves no update region, so the WM_PAINT sent next runs none of
    // the paint slots.
    pumpPending();
    window.calls.clear();
    platform::sendMessage(window.handle(), WM_PAINT, 0, 0);
    EXPECT_TRUE(window.calls.empty());
    window.invalidateArea(1, 1, 5, 5, false);
    pumpPending();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"onPaintBegin", "onPaint", "onPaintEnd"}));
    window.calls.clear();
    // The paint slots run without pumping, so the redraw repaints synchronously.
    window.redrawArea(0, 0, 2, 2, false);
    EXPECT_EQ(count(window.calls, "onPaint"), 1) << "redraw paints at once";
}

TEST(WindowFramework, CursorsByNameAndNumber) {
    RecordingWindow window;
    ASSERT_EQ(window.create(), 1);
    EXPECT_EQ(window.cursor().handle(), platform::loadCursor(IDC_ARROW));
    // A small integer passed as a pointer names a system cursor by number; such cursors report an
    // empty cursorName.
    window.setCursor(reinterpret_cast<const char*>(std::uintptr_t(IDC_SIZEALL)));
    EXPECT_EQ(window.cursor().handle(), platform::loadCursor(IDC_SIZEALL));
    EXPECT_STREQ(window.cursorName(), "");
    // A file that cannot be loaded keeps its name but shows the arrow. The unknown number 12345
    // below falls back to the arrow the same way.
    window.setCursor("missing.cur");
    EXPECT_STREQ(window.cursorName(), "missing.cur");
    EXPECT_EQ(window.cursor().handle(), platform::loadCursor(IDC_ARROW)) << "falls back";
    window.setCursor(reinterpret_cast<const char*>(std::uintptr_t(12345)));
    EXPECT_EQ(window.cursor().handle(), platform::loadCursor(IDC_ARROW));

    window.setCursor(reinterpret_cast<const char*>(std::uintptr_t(IDC_WAIT)));
    // WM_SETCURSOR over the client area makes the window's cursor current and returns 0.
    EXPECT_EQ(platform::sendMessage(window.handle(), WM_SETCURSOR,
                                    reinterpret_cast<WPARAM>(window.handle()), HTCLIENT),
              0);
    EXPECT_EQ(platform::getCursor(), platform::loadCursor(IDC_WAIT));
}

TEST(WindowFramework, ClassesDescribeTheirWindows) {
    RecordingWindow parent;
    ASSERT_EQ(parent.create(), 1);
    FCChildWindow child(parent.handle(), 5, 6, 30, 20);
    ASSERT_EQ(child.create(), 1);
    RECT rect{};
    child.windowRect(rect);
    // The child sits at 5, 6 inside a parent placed at 10, 20, so its window rect starts at 15,
    // 26.
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.top, 26);
    EXPECT_EQ(rect.right - rect.left, 30);
    EXPECT_EQ(platform::getParent(child.handle()), parent.handle());
    child.resize(40, 10, true);
    child.windowRect(rect);
    EXPECT_EQ(rect.left, 15) << "resizing keeps the position";
    EXPECT_EQ(rect.right - rect.left, 40);

    FCDummyWindow dummy(parent.handle());
    ASSERT_EQ(dummy.create(), 1);
    EXPECT_FALSE(platform::isWindowVisible(dummy.handle()));
    EXPECT_EQ(platform::getParent(dummy.handle()), parent.handle()) << "owned";

    FCScreenWindow screen(nullptr, "screen");
    ASSERT_EQ(screen.create(), 1);
    screen.clientRect(rect);
    EXPECT_EQ(rect.right, platform::getSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.bottom, platform::getSystemMetrics(SM_CYSCREEN));
    EXPECT_STREQ(screen.name(), "screen");

    FCVWin foreign(parent.handle());
    EXPECT_EQ(foreign.kind(), 1);
    EXPECT_EQ(child.kind(), 4);
    EXPECT_EQ(dummy.kind(), 19);
    EXPECT_EQ(screen.kind(), 12);

    // Destroying the parent also destroys the child and the owned dummy, and their WM_DESTROY
    // clears both objects' handles.
    platform::destroyWindow(parent.handle());
    EXPECT_EQ(child.handle(), nullptr) << "destroyed with its parent";
    EXPECT_EQ(child.parent().handle(), nullptr);
    EXPECT_EQ(dummy.handle(), nullptr) << "destroyed with its owner";
}

TEST(WindowFramework, TheAppWindowLoopEndsWhenItsWindowIsDestroyed) {
    FCAppWindow app(nullptr, "/E 1", SW_SHOWNORMAL);
    ASSERT_EQ(app.create(), 1);
    EXPECT_EQ(app.kind(), 3);
    // WM_CLOSE is posted before the loop starts, so execute returns 0 after handling it and the
    // window is gone.
    app.post(WM_CLOSE, 0, 0);
    EXPECT_EQ(app.execute(), 0);
    EXPECT_FALSE(app.isLive());
}

TEST(WindowFramework, OperationsWithoutAWindowDoNothing) {
    // A default-constructed FCVWin has no window, and each call below must return without effect.
    FCVWin none;
    none.resize(10, 10, true);
    none.redraw(nullptr, true);
    none.invalidate(nullptr, true);
    EXPECT_FALSE(none.isLive());
}

} // namespace

namespace {

TEST(WindowFramework, PopupMenusAnswerWithTheChosenCommand) {
    // Only headless runs choose a menu command from the environment variable below; on a desktop
    // the menu would wait for a user.
    if (!platform::isHeadless()) {
        GTEST_SKIP() << "the desktop asks the user";
    }
    HMENU bar = platform::createMenu();
    FCMenu menu(bar, nullptr);
    HMENU popup = platform::createPopupMenu();
    ASSERT_TRUE(menu.appendSubMenu(0, popup, "&File"));
    FCMenu items(popup, nullptr);
    items.append(0, 101, "&Open\tCtrl+O");
    items.append(MF_GRAYED, 102, "Save");
    items.append(0, 103, "Quit");
    EXPECT_EQ(platform::menuItemCount(popup), 3);

    ::setenv("LUMIVEX_MENU_ANSWER", "103", 1);
    // TPM_RETURNCMD makes trackPopup return the chosen command identifier; 0 means nothing was
    // chosen.
    EXPECT_EQ(menu.trackPopup(10, 10, TPM_RETURNCMD), 103);
    ::setenv("LUMIVEX_MENU_ANSWER", "102", 1);
    EXPECT_EQ(menu.trackPopup(10, 10, TPM_RETURNCMD), 0) << "a greyed command is not chosen";
    ::unsetenv("LUMIVEX_MENU_ANSWER");
    EXPECT_EQ(menu.trackPopup(10, 10, TPM_RETURNCMD), 0);

    // A second removal of 103 fails because it is already gone. Removing position 0 then drops
    // Open, which leaves only Save.
    EXPECT_TRUE(items.remove(103, MF_BYCOMMAND));
    EXPECT_FALSE(items.remove(103, MF_BYCOMMAND));
    EXPECT_TRUE(items.remove(0, MF_BYPOSITION));
    EXPECT_EQ(platform::menuItemCount(popup), 1);
    platform::destroyMenu(bar);
}

} // namespace
