// The game view's window services of the WM_USER range, called as the
// scenario's sends reach its window procedure.
#include "app/window/FCWindow.h"
#include "platform/window/Window.h"
#include "scenario/FCGameView.h"
#include "scenario/UxViewLayout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

// One message as MainWindow::onApp received it; the defaulted equality lets a whole recorded list
// be checked against an expected list in one EXPECT_EQ.
struct Call {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Call&) const = default;
};

class MainWindow : public FCWindow {
public:
    MainWindow() : FCWindow(nullptr) {}
    // Records every message and answers 77, so the test can tell that the game view's placement
    // request returns the main window's own answer.
    LRESULT onApp(UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, wParam, lParam});
        return 77;
    }
    std::vector<Call> received;
};

// A main window that takes the game view's sizes and counts its timer 1.
class LayoutWindow : public FCWindow, public UxViewLayout {
public:
    LayoutWindow() : FCWindow(nullptr) {}
    void layoutView(int width, int height) override { sizes.push_back({width, height}); }
    // The timer is killed before it is recorded, so a repeating timer adds one entry instead of
    // one per tick.
    LRESULT onTimer(WPARAM wParam, LPARAM) override {
        platform::killTimer(m_handle, wParam);
        timers.push_back(wParam);
        return 0;
    }
    std::vector<std::pair<int, int>> sizes;
    std::vector<WPARAM> timers;
};

// Serves the test thread's messages until condition holds; false after ten
// seconds.
bool pumpUntil(const std::function<bool()>& condition) {
    // Ten seconds from the first call, checked only between passes, so a pass already under way
    // can run a little past it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        MSG msg{};
        // Drains every pending message before the condition is tested again; the 5 ms sleep keeps
        // the loop from spinning while nothing is queued.
        while (platform::peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            platform::dispatchMessage(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Outer width of the window, frame included, as the window rectangle gives it.
int mainWidth(HWND window) {
    RECT rect{};
    platform::getWindowRect(window, &rect);
    return rect.right - rect.left;
}

} // namespace

TEST(GameViewTest, MaximisesReportsAndPlacesTheMainWindow) {
    MainWindow main;
    ASSERT_TRUE(main.create());
    FCGameView view(main.handle(), UxGameStart{});

    int maximised = -1;
    int width = -1;
    // The state message takes two out-pointers, a maximised flag in wParam and a width in lParam,
    // so both are primed with -1 to show they were written.
    view.onUser(FCGameView::windowStateMessage, WPARAM(&maximised), LPARAM(&width));
    EXPECT_EQ(maximised, 0);
    EXPECT_EQ(width, mainWidth(main.handle()));

    // Maximising only posts WM_SYSCOMMAND with SC_MAXIMIZE; nothing pumps this thread, so the test
    // takes the message and dispatches it itself before the state can read 1.
    view.onUser(FCGameView::maximiseMessage, 0, 0);
    MSG posted{};
    ASSERT_TRUE(
        platform::peekMessage(&posted, main.handle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(posted.wParam, WPARAM(SC_MAXIMIZE));
    platform::dispatchMessage(&posted);
    view.onUser(FCGameView::windowStateMessage, WPARAM(&maximised), LPARAM(&width));
    EXPECT_EQ(maximised, 1);
    EXPECT_EQ(width, mainWidth(main.handle()));

    int answer = -1;
    view.onUser(FCGameView::windowQueryMessage, WPARAM(&answer), 0);
    EXPECT_EQ(answer, 0);

    // MAKELONG puts 320 in the low word and 200 in the high word; the view passes this lParam on
    // unchanged with mainPlacementMessage and placementKey, and returns onApp's 77.
    const LPARAM size = MAKELONG(320, 200);
    EXPECT_EQ(view.onUser(FCGameView::placementMessage, 0, size), 77);
    EXPECT_EQ(main.received, (std::vector<Call>{{FCGameView::mainPlacementMessage,
                                                 FCGameView::placementKey, size}}));
}

// A restored or maximised size of the game view reaches the main window's
// layout and sets the main window's timer 1; a minimised one does neither.
TEST(GameViewTest, SizesGoToTheMainWindowsLayoutAndItsTimer) {
    LayoutWindow main;
    ASSERT_TRUE(main.create());
    UxGameStart start;
    // Without a layout in the start data the view has nowhere to report sizes.
    start.layout = &main;
    FCGameView view(main.handle(), start);

    // The minimised size is dropped, so only the two later sizes are recorded.
    view.onSize(SIZE_MINIMIZED, MAKELONG(0, 0));
    view.onSize(SIZE_RESTORED, MAKELONG(640, 480));
    view.onSize(SIZE_MAXIMIZED, MAKELONG(1280, 720));
    EXPECT_EQ(main.sizes, (std::vector<std::pair<int, int>>{{640, 480}, {1280, 720}}));
    // Timer 1 fires only through a message loop, so the test pumps until onTimer has seen it.
    ASSERT_TRUE(pumpUntil([&main] { return !main.timers.empty(); }));
    EXPECT_EQ(main.timers, std::vector<WPARAM>{UxViewLayout::settleTimer});
}
