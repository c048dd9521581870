// The desktop backend on SDL's dummy video driver: its monitors, the text
// input switch reaching SDL, and the screen saver left to start-up.
#include "platform/TextInput.h"
#include "platform/sdl/SdlWindowBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DesktopStartupTest, MonitorsTextInputAndScreenSaver) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    {
        platform::SdlWindowBackend backend;
        const std::vector<platform::MonitorMode> monitors = backend.monitors();
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            GTEST_SKIP() << "SDL's dummy video driver is not available";
        }
        ASSERT_EQ(int(monitors.size()), SDL_GetNumVideoDisplays());
        ASSERT_FALSE(monitors.empty());
        SDL_DisplayMode mode{};
        ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
        EXPECT_EQ(monitors[0].width, mode.w);
        EXPECT_EQ(monitors[0].height, mode.h);
        EXPECT_EQ(monitors[0].bitsPerPixel, int(SDL_BITSPERPIXEL(mode.format)));
        EXPECT_EQ(backend.screenSize().cx, mode.w);

        // Left as the desktop had it until start-up switches it off.
        EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);

        platform::setTextInputEnabled(false);
        backend.pump();
        EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);
        platform::setTextInputEnabled(true);
        backend.pump();
        EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    }
    unsetenv("SDL_VIDEODRIVER");
}

} // namespace
