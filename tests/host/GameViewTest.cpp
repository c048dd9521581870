// The game view's window services of the WM_USER range, called as the
// scenario's sends reach its window procedure.
#include "app/window/FCWindow.h"
#include "platform/window/Window.h"
#include "scenario/FCGameView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Call {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Call&) const = default;
};

class MainWindow : public FCWindow {
public:
    MainWindow() : FCWindow(nullptr) {}
    LRESULT onApp(UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, wParam, lParam});
        return 77;
    }
    std::vector<Call> received;
};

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
    view.onUser(FCGameView::windowStateMessage, WPARAM(&maximised), LPARAM(&width));
    EXPECT_EQ(maximised, 0);
    EXPECT_EQ(width, mainWidth(main.handle()));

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

    const LPARAM size = MAKELONG(320, 200);
    EXPECT_EQ(view.onUser(FCGameView::placementMessage, 0, size), 77);
    EXPECT_EQ(main.received, (std::vector<Call>{{FCGameView::mainPlacementMessage,
                                                 FCGameView::placementKey, size}}));
}
