// The headless twin of a desktop's displays: monitors, work areas and modes
// from the settings, the display that shows a window, and HiDPI sizes.
#include "DisplayTestSupport.h"

#include "platform/display/Displays.h"
#include "platform/input/headless/InputScript.h"
#include "platform/window/WindowFrame.h"

#include <gtest/gtest.h>

namespace {

using displaytest::HeadlessScreen;

// Each edge is checked separately with a label, so a failure names both the rectangle and the
// edge.
void expectRect(const RECT& actual, const RECT& expected, const char* what) {
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

// "1280x720,1024x768x24@75" lists two monitors side by side. The second starts at the primary's
// width, 1280, and ends at 1280 + 1024 = 2304. Only the primary loses the panel's height from its
// work area.
TEST(DisplayTwin, MonitorsSideBySideWithThePanelOnThePrimary) {
    HeadlessScreen screen({"1280x720,1024x768x24@75"});
    const std::vector<platform::DisplayInfo> all = platform::displays();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].primary);
    EXPECT_FALSE(all[1].primary);
    EXPECT_NE(all[0].name, all[1].name);
    expectRect(all[0].bounds, {0, 0, 1280, 720}, "primary bounds");
    expectRect(all[0].workArea, {0, 0, 1280, 720 - platform::HeadlessDisplays::panelHeight},
               "primary work area");
    expectRect(all[1].bounds, {1280, 0, 2304, 768}, "second bounds");
    expectRect(all[1].workArea, all[1].bounds, "second work area");
    EXPECT_EQ(all[1].mode, (platform::MonitorMode{1024, 768, 32, 75}))
        << "a desktop of 24 bits counts as 32";
    EXPECT_EQ(platform::getSystemMetrics(SM_CMONITORS), 2);
    // SM_CXSCREEN is the primary's width, not the width across both monitors.
    EXPECT_EQ(platform::getSystemMetrics(SM_CXSCREEN), 1280) << "the primary's";
}

// The primary's own 1280x720 joins the offered modes. "800x600" and "800x600x32@60" become one
// entry once the monitor's depth 32 and rate 60 fill in the missing parts. Order is largest first,
// so 1920x1080 leads even at 16 bits.
TEST(DisplayTwin, ModesAreOfferedLargestFirstEachOnce) {
    HeadlessScreen screen({"1280x720", "800x600,1920x1080x16@50,1024x768x24,800x600x32@60,junk"});
    const std::vector<platform::MonitorMode> expected = {
        {1920, 1080, 16, 50}, {1280, 720, 32, 60}, {1024, 768, 32, 60}, {800, 600, 32, 60}};
    EXPECT_EQ(platform::displayModes(0), expected)
        << "a missing depth or rate is the monitor's; the unreadable entry is left out";
    // The settings list one monitor, so display 1 does not exist and offers nothing.
    EXPECT_TRUE(platform::displayModes(1).empty());

    platform::MonitorMode found{};
    // A requested depth of 24 matches the 32-bit entry, and a rate of 0 matches any rate; the mode
    // found is the offered one.
    EXPECT_TRUE(platform::findDisplayMode(0, {1024, 768, 24, 0}, &found));
    EXPECT_EQ(found, (platform::MonitorMode{1024, 768, 32, 60}));
    // A depth of 0 matches any depth, so the 16-bit 1920x1080 mode is found.
    EXPECT_TRUE(platform::findDisplayMode(0, {1920, 1080, 0, 50}, &found));
    // 1920x1080 is offered only at 16 bits, so 32 bits fails; a null result pointer is accepted.
    EXPECT_FALSE(platform::findDisplayMode(0, {1920, 1080, 32, 0}, nullptr));
    EXPECT_FALSE(platform::findDisplayMode(0, {1024, 768, 32, 75}, nullptr));
}

// The display is chosen by the rectangle's centre. For example, {1000..1400} centres at 1200,
// below the primary's right edge of 1280, so it stays on the primary. {1100..1700} centres at
// 1400, on the second. Centres outside every display go to the nearest one.
TEST(DisplayTwin, TheWindowsDisplayHoldsItsCentre) {
    HeadlessScreen screen({"1280x720,1024x768"});
    struct Case {
        RECT rect;
        int display;
    };
    const Case cases[] = {
        {{100, 100, 500, 400}, 0},     {{1100, 100, 1700, 400}, 1}, // mostly on the second
        {{1000, 100, 1400, 400}, 0},                                // centre 1200 on the primary
        {{3000, 100, 3200, 300}, 1},                                // beyond the right: the nearest
        {{-900, -900, -500, -500}, 0},                              // beyond the top left
    };
    for (const Case& c : cases) {
        // A fresh window per case, sized from the case's rectangle.
        HWND window = displaytest::shownWindow(c.rect.left, c.rect.top, c.rect.right - c.rect.left,
                                               c.rect.bottom - c.rect.top);
        EXPECT_EQ(platform::displayOfWindow(window), c.display) << c.rect.left;
        platform::destroyWindow(window);
    }
    // A null window counts as being on display 0.
    EXPECT_EQ(platform::displayOfWindow(nullptr), 0);
}

TEST(DisplayTwin, UnreadableScreenSettingsKeepTheDefaults) {
    // The unreadable "wide" entry discards the whole screen setting rather than just that entry,
    // leaving one monitor at the 1920x1080, 32-bit, 60 Hz default.
    HeadlessScreen screen({"1280x720,wide", nullptr, "9"});
    const std::vector<platform::DisplayInfo> all = platform::displays();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].mode, (platform::MonitorMode{1920, 1080, 32, 60}));
    HWND window = displaytest::shownWindow(0, 0, 320, 200);
    const SIZE drawable = platform::drawableSize(window);
    EXPECT_EQ(drawable.cx, 320) << "a density outside 1 to 4 is 1";
    platform::destroyWindow(window);
}

// At density 2, drawable sizes are doubled while rectangles, frames and mouse positions stay in
// points.
TEST(DisplayTwin, AtDensityTwoWindowsHaveTwicePixelsButMessagesStayInPoints) {
    HeadlessScreen screen({"1280x720", nullptr, "2"});
    HWND window = displaytest::shownWindow(100, 50, 640, 480);
    WNDCLASSEX cls{};
    cls.lpfnWndProc = displaytest::loggingProc;
    cls.lpszClassName = "DisplayTestChild";
    platform::registerClass(cls);
    HWND child = platform::createWindow(0, "DisplayTestChild", "", WS_CHILD | WS_VISIBLE, 10, 10,
                                        100, 100, window, nullptr, nullptr, nullptr);

    // A child's drawable is its top-level window's: 640x480 points times 2 gives 1280x960 pixels.
    const SIZE drawable = platform::drawableSize(child);
    EXPECT_EQ(drawable.cx, 1280) << "the top-level window's";
    EXPECT_EQ(drawable.cy, 960);
    RECT client{};
    platform::getClientRect(window, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(platform::frameOf(window)->snapshot().width, 640) << "the frame stays in points";

    // The window is made active so the scripted mouse move is delivered to it.
    platform::setActiveWindow(window);
    platform::InputStep move;
    move.action = platform::InputStep::Action::Move;
    move.point = POINT{300, 200};
    platform::InputScript::perform(move);
    MSG msg{};
    bool moved = false;
    // All queued moves are drained; moved reflects the last one, which must carry 300,200 in
    // points rather than 600,400 in pixels.
    while (platform::peekMessage(&msg, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
        moved = msg.lParam == MAKELONG(300, 200);
    }
    EXPECT_TRUE(moved) << "the mouse arrives in points";
    platform::destroyWindow(window);
}

} // namespace
