// The desktop backend's displays and full screen on SDL's dummy driver.
#include "platform/display/Displays.h"
#include "platform/display/FullScreen.h"
#include "platform/window/Window.h"
#include "platform/window/sdl/SdlWindowBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// Window procedure that passes every message to the platform's default procedure, so the test
// window behaves only as the backend makes it.
LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return platform::defWindowProc(window, message, wParam, lParam);
}

// Each test runs with an SdlWindowBackend installed on SDL's dummy video driver. A test is
// skipped, not failed, when no display can be listed.
class DesktopDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable is set before the backend is installed and before anything asks it for
        // displays. The overwrite flag replaces any driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform::setWindowBackend(&backend);
        // An empty display list is taken to mean the dummy driver could not be started.
        if (platform::displays().empty()) {
            GTEST_SKIP() << "SDL's dummy video driver is not available";
        }
    }
    void TearDown() override {
        // Clears the global backend pointer before the fixture, and the backend with it, is
        // destroyed, so later tests cannot reach a dead backend.
        platform::setWindowBackend(nullptr);
        unsetenv("SDL_VIDEODRIVER");
    }
    // The SDL window that shows window, after the backend has made it.
    SDL_Window* shown(HWND window) {
        // Pumping first lets the backend turn pending window requests into SDL windows before the
        // search. The search then depends on the backend tagging each SDL window with "hwnd" data.
        // IDs 1 to 999 are tried, and nullptr is returned when none matches.
        backend.pump();
        for (Uint32 id = 1; id < 1000; ++id) {
            SDL_Window* candidate = SDL_GetWindowFromID(id);
            if (candidate && SDL_GetWindowData(candidate, "hwnd") == window) {
                return candidate;
            }
        }
        return nullptr;
    }
    // Owned by the fixture; setWindowBackend is given its address for the length of one test.
    platform::SdlWindowBackend backend;
};

TEST_F(DesktopDisplay, DisplaysAsSdlSeesThemWithTerminatingSignalsLeftAlone) {
    const std::vector<platform::DisplayInfo> all = platform::displays();
    ASSERT_EQ(int(all.size()), SDL_GetNumVideoDisplays());
    EXPECT_TRUE(all[0].primary);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    // The work area's right edge is exclusive: usable bounds of x 0 and w 1024 give right 1024.
    EXPECT_EQ(all[0].workArea.right, usable.x + usable.w);
    for (const platform::MonitorMode& mode : platform::displayModes(0)) {
        EXPECT_NE(mode.bitsPerPixel, 24) << "a 24-bit desktop counts as 32";
    }
    // Passing a null new action only reads the current one. Listing displays and modes must not
    // have installed a SIGTERM handler.
    struct sigaction action {};
    sigaction(SIGTERM, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << "SIGTERM still ends the process";
}

TEST_F(DesktopDisplay, FullScreenAtTheDesktopModeAndSwitchedAndBack) {
    WNDCLASSEX cls{};
    cls.lpfnWndProc = plainProc;
    cls.lpszClassName = "DesktopDisplayWindow";
    // The class is registered first so createWindow can find it by name.
    platform::registerClass(cls);
    HWND window =
        platform::createWindow(0, "DesktopDisplayWindow", "full screen", WS_POPUP | WS_VISIBLE, 40,
                               30, 320, 200, nullptr, nullptr, nullptr, nullptr);
    SDL_Window* sdlWindow = shown(window);
    ASSERT_TRUE(sdlWindow);
    const platform::DisplayInfo display = platform::displays()[0];

    // A null mode asks for desktop full screen: the window takes the display's bounds and the mode
    // is not switched.
    ASSERT_TRUE(platform::enterFullScreen(window, 0, nullptr));
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
    RECT rect{};
    platform::getWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, display.bounds.right - display.bounds.left);
    ASSERT_TRUE(platform::leaveFullScreen(window));
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);
    platform::getWindowRect(window, &rect);
    // Leaving gives back the window's place and size from before entering: x 40, width 320.
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.right - rect.left, 320);

    ASSERT_TRUE(platform::enterFullScreen(window, 0, &display.mode));
    // In SDL 2 the desktop flag includes the exclusive full-screen bit plus one more. Masking with
    // it and getting exactly SDL_WINDOW_FULLSCREEN therefore means exclusive full screen only.
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              Uint32(SDL_WINDOW_FULLSCREEN))
        << "exclusive";
    ASSERT_TRUE(platform::leaveFullScreen(window));
    // Switching to the display's own mode and leaving leaves the listed mode unchanged.
    EXPECT_EQ(platform::displays()[0].mode, display.mode);
    // Pump so the size applied on leaving reaches the SDL window before it is read.
    backend.pump();
    int width = 0;
    SDL_GetWindowSize(sdlWindow, &width, nullptr);
    EXPECT_EQ(width, 320) << "the window has its size back";
    const SIZE drawable = platform::drawableSize(window);
    EXPECT_EQ(drawable.cx, 320) << "the dummy display has one pixel a point";
    platform::destroyWindow(window);
    // Pump once more so the SDL window is gone before TearDown uninstalls the backend.
    backend.pump();
}

} // namespace
