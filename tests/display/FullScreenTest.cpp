// Full screen on the headless twin: a mode switched and given back, the
// messages of each switch in order, desktop full screen, and what is
// refused.
#include "DisplayTestSupport.h"

#include "platform/display/Displays.h"
#include "platform/display/FullScreen.h"

#include <gtest/gtest.h>

namespace {

using displaytest::HeadlessScreen;
using displaytest::messageLog;
using Log = std::vector<std::string>;

// Members are initialised in order, so the backend is installed before the window is made. Display
// 0 is 1280x720, beside a 1024x768 display 1, and offers 800x600 and 640x480 at 16 bits besides
// its own mode. The window is destroyed in TearDown, before screen uninstalls the backend.
class FullScreen : public ::testing::Test {
protected:
    HeadlessScreen screen{{"1280x720,1024x768", "800x600,640x480x16"}};
    // Placed at 100,50 with size 320x200. The log starts empty because shownWindow clears it.
    HWND window = displaytest::shownWindow(100, 50, 320, 200);

    void TearDown() override { platform::destroyWindow(window); }

    RECT windowRect() const {
        RECT rect{};
        platform::getWindowRect(window, &rect);
        return rect;
    }
    // Reads the display list afresh on each call, so it shows the mode currently set.
    platform::MonitorMode modeOf(int display) const { return platform::displays()[display].mode; }
};

TEST_F(FullScreen, AModeIsSwitchedToAndGivenBackWithTheMessagesInOrder) {
    // A depth and rate of 0 take the monitor's own values, which is why the mode set reads 32 bits
    // at 60 Hz.
    const platform::MonitorMode small{800, 600, 0, 0};
    ASSERT_TRUE(platform::enterFullScreen(window, 0, &small));
    // The order is fixed: the display change comes first, then the window's new size, then its
    // move to the display's origin.
    EXPECT_EQ(messageLog(), (Log{"WM_DISPLAYCHANGE 32 800 600", "WM_SIZE 800 600", "WM_MOVE 0 0"}));
    EXPECT_EQ(modeOf(0), (platform::MonitorMode{800, 600, 32, 60}));
    EXPECT_EQ(windowRect().right, 800);
    EXPECT_TRUE(platform::isFullScreen(window));
    EXPECT_EQ(platform::displayOfWindow(window), 0);
    // Display 1 stays beside the primary, so its left edge follows the primary's new width of 800.
    EXPECT_EQ(platform::displays()[1].bounds.left, 800) << "the second display moves along";

    messageLog().clear();
    ASSERT_TRUE(platform::leaveFullScreen(window));
    // Leaving switches back to 1280x720 and returns the window to 320x200 at 100,50; its bottom is
    // 50 + 200 = 250.
    EXPECT_EQ(messageLog(),
              (Log{"WM_DISPLAYCHANGE 32 1280 720", "WM_SIZE 320 200", "WM_MOVE 100 50"}));
    EXPECT_EQ(modeOf(0), (platform::MonitorMode{1280, 720, 32, 60}));
    EXPECT_EQ(windowRect().left, 100);
    EXPECT_EQ(windowRect().bottom, 250);
    EXPECT_FALSE(platform::isFullScreen(window));
    // A second leave is refused because the window is no longer full screen.
    EXPECT_FALSE(platform::leaveFullScreen(window)) << "once";
}

TEST_F(FullScreen, OnTheSecondDisplayTheWindowMovesThereAndOnlyThatDisplaySwitches) {
    const platform::MonitorMode depth16{640, 480, 16, 0};
    ASSERT_TRUE(platform::enterFullScreen(window, 1, &depth16));
    EXPECT_EQ(messageLog(),
              (Log{"WM_DISPLAYCHANGE 16 640 480", "WM_SIZE 640 480", "WM_MOVE 1280 0"}));
    EXPECT_EQ(platform::displayOfWindow(window), 1);
    EXPECT_EQ(modeOf(0).width, 1280);
    ASSERT_TRUE(platform::leaveFullScreen(window));
    EXPECT_EQ(modeOf(1), (platform::MonitorMode{1024, 768, 32, 60}));
    // After leaving, the window is back at 100,50, which lies on the primary.
    EXPECT_EQ(platform::displayOfWindow(window), 0);
}

TEST_F(FullScreen, DesktopFullScreenKeepsTheModeAndSendsNoDisplayChange) {
    ASSERT_TRUE(platform::enterFullScreen(window, 0, nullptr));
    // With no mode, the window only takes the display's bounds, so no WM_DISPLAYCHANGE is sent.
    EXPECT_EQ(messageLog(), (Log{"WM_SIZE 1280 720", "WM_MOVE 0 0"}));
    messageLog().clear();
    ASSERT_TRUE(platform::leaveFullScreen(window));
    EXPECT_EQ(messageLog(), (Log{"WM_SIZE 320 200", "WM_MOVE 100 50"}));
}

// The other window also logs the display change, giving two identical entries.
TEST_F(FullScreen, EveryTopLevelWindowHearsOfTheNewMode) {
    HWND other = displaytest::shownWindow(0, 0, 100, 100);
    const platform::MonitorMode small{800, 600, 32, 60};
    ASSERT_TRUE(platform::enterFullScreen(window, 0, &small));
    EXPECT_EQ(std::count(messageLog().begin(), messageLog().end(), "WM_DISPLAYCHANGE 32 800 600"),
              2);
    platform::leaveFullScreen(window);
    platform::destroyWindow(other);
}

// A second enter while already full screen first gives back the desktop mode: the first logged
// message is the change to 1280x720. The place saved is the one from before the first enter.
TEST_F(FullScreen, SwitchingFromOneModeToAnotherGoesThroughTheDesktopMode) {
    const platform::MonitorMode small{800, 600, 32, 60};
    const platform::MonitorMode smaller{640, 480, 16, 60};
    ASSERT_TRUE(platform::enterFullScreen(window, 0, &small));
    messageLog().clear();
    ASSERT_TRUE(platform::enterFullScreen(window, 0, &smaller));
    EXPECT_EQ(messageLog().front(), "WM_DISPLAYCHANGE 32 1280 720");
    EXPECT_EQ(modeOf(0), smaller);
    ASSERT_TRUE(platform::leaveFullScreen(window));
    EXPECT_EQ(modeOf(0).width, 1280);
    EXPECT_EQ(windowRect().left, 100) << "the place from before the first switch";
}

// Destroying a full-screen window gives the mode back; afterwards the handle no longer counts as
// full screen.
TEST_F(FullScreen, DestroyingTheWindowGivesTheModeBack) {
    const platform::MonitorMode small{800, 600, 32, 60};
    ASSERT_TRUE(platform::enterFullScreen(window, 0, &small));
    platform::destroyWindow(window);
    EXPECT_EQ(modeOf(0).width, 1280);
    EXPECT_FALSE(platform::isFullScreen(window));
}

// Refused cases: 1024x768 is not offered on display 0, indices 2 and -1 lie outside the two
// displays, the window is hidden or a child, or the handle is null. None of them sends a message
// or switches the mode.
TEST_F(FullScreen, RefusalsChangeNothing) {
    const platform::MonitorMode notOffered{1024, 768, 32, 60};
    const platform::MonitorMode offered{800, 600, 32, 60};
    HWND hidden = platform::createWindow(0, "DisplayTestWindow", "", WS_POPUP, 0, 0, 10, 10,
                                         nullptr, nullptr, nullptr, nullptr);
    HWND child = platform::createWindow(0, "DisplayTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 10,
                                        10, window, nullptr, nullptr, nullptr);
    messageLog().clear();
    EXPECT_FALSE(platform::enterFullScreen(window, 0, &notOffered));
    EXPECT_FALSE(platform::enterFullScreen(window, 2, nullptr));
    EXPECT_FALSE(platform::enterFullScreen(window, -1, nullptr));
    EXPECT_FALSE(platform::enterFullScreen(hidden, 0, &offered));
    EXPECT_FALSE(platform::enterFullScreen(child, 0, &offered));
    EXPECT_FALSE(platform::enterFullScreen(nullptr, 0, nullptr));
    EXPECT_FALSE(platform::leaveFullScreen(window));
    EXPECT_TRUE(messageLog().empty());
    EXPECT_EQ(modeOf(0).width, 1280);
    EXPECT_FALSE(platform::isFullScreen(window));
    platform::destroyWindow(hidden);
}

} // namespace
