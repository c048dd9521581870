// The desktop backend on SDL's dummy drivers: its monitors, the text input
// switch reaching SDL, the screen saver left to start-up, and an audio
// device that goes away while it plays.
#include "platform/audio/sdl/AudioSdlOutput.h"
#include "platform/input/TextInput.h"
#include "platform/window/sdl/SdlWindowBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <vector>

namespace {

TEST(DesktopStartupTest, MonitorsTextInputAndScreenSaver) {
    // The dummy driver is chosen before the backend starts SDL's video; if SDL still did not start
    // video, the test is skipped.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    {
        platform::SdlWindowBackend backend;
        const std::vector<platform::MonitorMode> monitors = backend.monitors();
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            GTEST_SKIP() << "SDL's dummy video driver is not available";
        }
        // There is one entry per SDL display, and the first matches display 0's current mode. Its
        // bits per pixel are passed through reportedBitsPerPixel first.
        ASSERT_EQ(int(monitors.size()), SDL_GetNumVideoDisplays());
        ASSERT_FALSE(monitors.empty());
        SDL_DisplayMode mode{};
        ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
        EXPECT_EQ(monitors[0].width, mode.w);
        EXPECT_EQ(monitors[0].height, mode.h);
        EXPECT_EQ(monitors[0].bitsPerPixel,
                  platform::reportedBitsPerPixel(int(SDL_BITSPERPIXEL(mode.format))));
        EXPECT_EQ(backend.screenSize().cx, mode.w);

        // Left as the desktop had it until start-up switches it off.
        EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);

        // The switch reaches SDL only once the backend pumps its events.
        platform::setTextInputEnabled(false);
        backend.pump();
        EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);
        platform::setTextInputEnabled(true);
        backend.pump();
        EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    }
    // Cleared after the scope, so the backend is already gone and later tests see the default
    // driver.
    unsetenv("SDL_VIDEODRIVER");
}

TEST(DesktopStartupTest, AnUnpluggedAudioDeviceHandsBackItsBuffersAndRefusesMore) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        platform::SdlWindowBackend backend;
        std::atomic<int> done = 0;
        // The callback counts buffers handed back and ignores the cookie it receives.
        auto output = platform::AudioSdlOutput::open(nullptr, [&](std::uintptr_t) { ++done; });
        if (!output) {
            GTEST_SKIP() << "SDL's dummy audio driver is not available";
        }
        // 441,000 stereo frames make ten seconds at 44,100 Hz, so neither buffer can finish before
        // the removal event.
        const std::vector<std::int16_t> tenSeconds(2 * 441000);
        ASSERT_TRUE(output->write(tenSeconds.data(), tenSeconds.size() / 2, 1));
        ASSERT_TRUE(output->write(tenSeconds.data(), tenSeconds.size() / 2, 2));

        SDL_Event removed{};
        removed.type = SDL_AUDIODEVICEREMOVED;
        // The removal is faked with SDL's own event carrying this output's id, and it is handled
        // on the next pump.
        removed.adevice.which = output->id();
        ASSERT_EQ(SDL_PushEvent(&removed), 1);
        backend.pump();
        EXPECT_EQ(done, 2) << "both buffers handed back long before they could have played";
        // Once the device is removed, the output refuses new buffers.
        EXPECT_FALSE(output->write(tenSeconds.data(), 10, 3));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_VIDEODRIVER");
}

} // namespace
