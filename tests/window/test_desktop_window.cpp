// The desktop backend for real: runs only with a display and
// LUMIVEX_HEADLESS=0 (ctest runs headless, so it skips there). With
// LUMIVEX_SCREENSHOT=path it also photographs the screen with ImageMagick.
#include "WindowTestSupport.h"

#include "app/window/FCChildWindow.h"
#include "platform/Backend.h"
#include "platform/window/WindowFrame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A child placed at (40,30) in its parent, sized 240×140. It paints three 80-wide bands in red,
// green and blue, and keeps the paint count and the lParam of the last left press.
class Stripes : public FCChildWindow {
public:
    explicit Stripes(HWND parent) : FCChildWindow(parent, 40, 30, 240, 140) {}
    const char* className() override { return "DesktopStripes"; }
    void onPaint(PAINTSTRUCT& paint) override {
        const COLORREF colours[] = {RGB(220, 40, 40), RGB(40, 200, 60), RGB(40, 80, 220)};
        for (int i = 0; i < 3; ++i) {
            const RECT band{i * 80, 0, i * 80 + 80, 140};
            platform::fillRect(paint.hdc, &band, colours[i]);
        }
        // Counts paints so the test can tell that one happened.
        ++paints;
    }
    LRESULT onLButtonDown(WPARAM wParam, LPARAM lParam) override {
        // Keeps the packed client coordinates of the press.
        pressedAt = lParam;
        return 0;
    }
    int paints = 0;
    // -1 until the first left press.
    LPARAM pressedAt = -1;
};

// Top-level frame at (60,60), 320×200, with no parent.
class Frame : public FCWindow {
public:
    Frame() : FCWindow(nullptr) {}
    const char* className() override { return "DesktopFrame"; }
    const char* title() override { return "Lumivex window test"; }
    int x() override { return 60; }
    int y() override { return 60; }
    int width() override { return 320; }
    int height() override { return 200; }
};

TEST(DesktopWindow, ShowsAWindowWithItsFrame) {
    // Runs only when a desktop is available.
    if (platform::isHeadless()) {
        GTEST_SKIP() << "no desktop";
    }
    const int screenWidth = platform::getSystemMetrics(SM_CXSCREEN);
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    // The screen width must come from the display before any window exists.
    EXPECT_EQ(screenWidth, mode.w) << "the real screen, even before a window is shown";
    Frame frame;
    ASSERT_EQ(frame.create(), 1);
    Stripes stripes(frame.handle());
    ASSERT_EQ(stripes.create(), 1);
    // The condition never holds, so this pumps for the full 700 ms to let create, show and paint
    // run.
    windowtest::pumpUntil([] { return false; }, 700);
    EXPECT_GE(stripes.paints, 1);
    const platform::FrameImage image = platform::captureWindow(frame.handle());
    // Frame point (50,40) lies at (10,10) in the child at (40,30), inside the first band:
    // RGB(220,40,40), which is 0xDC2828.
    EXPECT_EQ(image.pixel(50, 40), 0xDC2828u);
    // (5,5) lies outside the child, so the frame's own background shows.
    EXPECT_EQ(image.pixel(5, 5), 0xFFFFFFu) << "the class background";
    if (const char* shot = std::getenv("LUMIVEX_SCREENSHOT")) {
        // Photographs the whole root window with ImageMagick's import.
        const std::string command = std::string("import -window root ") + shot;
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // SDL's own events take the path of the desktop's input.
    SDL_Window* shown = nullptr;
    // Finds the frame's SDL window by scanning ids 1 to 999 for the one whose "hwnd" data is the
    // frame's handle.
    for (Uint32 id = 1; id < 1000 && !shown; ++id) {
        SDL_Window* candidate = SDL_GetWindowFromID(id);
        if (candidate && SDL_GetWindowData(candidate, "hwnd") == frame.handle()) {
            shown = candidate;
        }
    }
    ASSERT_TRUE(shown);
    SDL_Event press{};
    // A single left press at (50,40) in the frame, with fields in SDL_MouseButtonEvent order.
    press.button = SDL_MouseButtonEvent{SDL_MOUSEBUTTONDOWN,
                                        0,
                                        SDL_GetWindowID(shown),
                                        0,
                                        SDL_BUTTON_LEFT,
                                        SDL_PRESSED,
                                        1,
                                        0,
                                        50,
                                        40};
    SDL_PushEvent(&press);
    EXPECT_TRUE(windowtest::pumpUntil([&] { return stripes.pressedAt != -1; }));
    // (50,40) minus the child's origin (40,30) is (10,10), packed by MAKELONG.
    EXPECT_EQ(stripes.pressedAt, MAKELONG(10, 10)) << "in the child's coordinates";
    SDL_Event close{};
    // A close event for the frame's window; the frame is expected to stop being live.
    close.window = SDL_WindowEvent{
        SDL_WINDOWEVENT, 0, SDL_GetWindowID(shown), SDL_WINDOWEVENT_CLOSE, 0, 0, 0, 0, 0};
    SDL_PushEvent(&close);
    EXPECT_TRUE(windowtest::pumpUntil([&] { return !frame.isLive(); }));
}

} // namespace
