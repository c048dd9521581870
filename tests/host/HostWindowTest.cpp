// The host's blocking operations, called from the test thread as the
// scenario thread calls them: window requests carried out by the window
// thread, waits with a time-out, and the forced exit.
#include "app/window/FCMenu.h"
#include "app/window/FCWindow.h"
#include "foundation/Diagnostic.h"
#include "platform/input/WindowInput.h"
#include "platform/window/Window.h"
#include "scenario/FCOasys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_top.create()); }

    FCWindow m_top{nullptr};
};

UxWindowRequest screenRequest(int kind, const char* name) {
    UxWindowRequest request;
    request.kind = kind;
    request.name = name;
    request.visible = false;
    return request;
}

TEST_F(HostWindowTest, RequestsFindMakeAndDestroyWindowsByNameAndKind) {
    FCOasys host(m_top.handle());
    FCVWin* screen = host.requestWindow(screenRequest(12, "screen"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->kind(), 12);
    EXPECT_EQ(host.requestWindow(screenRequest(12, "screen")), screen);
    // The name with another kind is not the window asked for.
    EXPECT_EQ(host.requestWindow(screenRequest(5, "screen")), nullptr);
    // A kind the system cannot make gives nothing, and the next request
    // is served all the same.
    EXPECT_EQ(host.requestWindow(screenRequest(99, "other")), nullptr);
    EXPECT_NE(host.requestWindow(screenRequest(12, "second")), nullptr);
    EXPECT_TRUE(host.destroyWindow("screen"));
    EXPECT_EQ(host.findWindow("screen"), nullptr);
    host.destroyWindowsOfKind(12);
    EXPECT_EQ(host.findWindow("second"), nullptr);
}

// Each time-out ends the wait no sooner than it says, and by half the time
// that the next wrong unit would take (seconds for tenths, tenths for
// milliseconds): a bound that a loaded machine does not reach.
TEST_F(HostWindowTest, WaitEndsByItsTimeOut) {
    using std::chrono::milliseconds;
    struct Case {
        int timeout;
        bool inMilliseconds;
        milliseconds expected;
        milliseconds wrongUnit;
    };
    for (const Case& c : {Case{10, false, milliseconds(1000), milliseconds(10000)},
                          Case{50, true, milliseconds(50), milliseconds(5000)}}) {
        SCOPED_TRACE(c.timeout);
        FCOasys host(m_top.handle());
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_EQ(host.waitInput(c.timeout, 1, c.inMilliseconds), FCOasys::waitTimedOut);
        const auto waited = std::chrono::steady_clock::now() - begin;
        EXPECT_GE(waited, c.expected);
        EXPECT_LT(waited, c.wrongUnit / 2);
        EXPECT_FALSE(host.isWaiting());
    }
}

TEST_F(HostWindowTest, ForcedExitCancelsWaitsAndRequests) {
    FCOasys host(m_top.handle());
    host.setConfirmationText("");
    host.forceExit();
    EXPECT_THROW(host.waitInput(-1, 1, false), ExitScenarioException);
    platform::showWindow(m_top.handle(), SW_MINIMIZE);
    EXPECT_THROW(host.requestWindow(screenRequest(12, "screen")), ExitScenarioException);
    platform::showWindow(m_top.handle(), SW_RESTORE);
    EXPECT_NE(host.requestWindow(screenRequest(12, "screen")), nullptr);
}

TEST_F(HostWindowTest, RequestsAfterTheWindowThreadEndedFailAtOnce) {
    FCOasys host(m_top.handle());
    FCVWin* screen = host.requestWindow(screenRequest(12, "screen"));
    ASSERT_NE(screen, nullptr);
    // The window thread ends by itself, as a failing one would.
    ASSERT_TRUE(
        platform::postThreadMessage(platform::windowThread(screen->handle()), WM_QUIT, 0, 0));
    EXPECT_EQ(host.requestWindow(screenRequest(12, "second")), nullptr);
    EXPECT_FALSE(host.destroyWindow("screen"));
    EXPECT_EQ(host.requestWindow(screenRequest(12, "third")), nullptr);
}

} // namespace

namespace {

TEST_F(HostWindowTest, PopupMenuGivesTheChosenCommand) {
    FCOasys host(m_top.handle());
    const HMENU bar = platform::createMenu();
    FCMenu menu(bar, nullptr);
    FCMenu commands(platform::createPopupMenu(), nullptr);
    commands.append(0, 41, "first");
    commands.append(0, 42, "second");
    menu.appendSubMenu(0, commands.handle(), "menu");
    UxMenuRequest request;
    request.menu = bar;
    setenv("LUMIVEX_MENU_ANSWER", "42", 1);
    EXPECT_EQ(host.popupMenu(request), 42);
    unsetenv("LUMIVEX_MENU_ANSWER");
    EXPECT_EQ(host.popupMenu(request), 0);
    platform::destroyMenu(bar);
}

} // namespace

namespace {

// A press on a draggable window is held back: let go at once it is a click;
// held for longer than 400 ms it becomes a drag, which answers nothing.
TEST_F(HostWindowTest, PressOnDraggableWindowIsAClickOrADrag) {
    FCOasys host(m_top.handle());
    UxWindowRequest request = screenRequest(12, "panel");
    request.visible = true;
    request.dragFlag = 1;
    FCVWin* panel = host.requestWindow(request);
    ASSERT_NE(panel, nullptr);
    auto press = [&](int holdMs) {
        return std::thread([&host, panel, holdMs] {
            while (!host.isWaiting()) {
                std::this_thread::yield();
            }
            const POINT at{10, 10};
            platform::windowInput::mouseButton(panel->handle(), at, WM_LBUTTONDOWN, MK_LBUTTON);
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            platform::windowInput::mouseButton(panel->handle(), at, WM_LBUTTONUP, 0);
        });
    };
    std::thread quick = press(0);
    EXPECT_EQ(host.waitInput(5000, 0, true), 1);
    quick.join();
    std::thread held = press(700);
    EXPECT_EQ(host.waitInput(1000, 0, true), FCOasys::waitTimedOut);
    held.join();
}

} // namespace
