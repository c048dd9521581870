// The desktop backend for real: runs only with a display and
// LUMIVEX_HEADLESS=0 (ctest runs headless, so it skips there). With
// LUMIVEX_SCREENSHOT=path it also photographs the screen with ImageMagick.
#include "WindowTestSupport.h"

#include "app/window/FCChildWindow.h"
#include "platform/Backend.h"
#include "platform/WindowFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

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
        ++paints;
    }
    int paints = 0;
};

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
    if (platform::isHeadless()) {
        GTEST_SKIP() << "no desktop";
    }
    Frame frame;
    ASSERT_EQ(frame.create(), 1);
    Stripes stripes(frame.handle());
    ASSERT_EQ(stripes.create(), 1);
    windowtest::pumpUntil([] { return false; }, 700);
    EXPECT_GE(stripes.paints, 1);
    const platform::FrameImage image = platform::captureWindow(frame.handle());
    EXPECT_EQ(image.pixel(50, 40), 0xDC2828u);
    EXPECT_EQ(image.pixel(5, 5), 0xFFFFFFu) << "the class background";
    if (const char* shot = std::getenv("LUMIVEX_SCREENSHOT")) {
        const std::string command = std::string("import -window root ") + shot;
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

} // namespace
