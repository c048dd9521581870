// Surfaces drawn into and grabbed from the frame of a window.
#include "foundation/FCRect.h"
#include "platform/window/Window.h"
#include "platform/window/WindowFrame.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "tests/surface/SurfacePixels.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kWindowWidth = 8;
constexpr int kWindowHeight = 6;

LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return platform::defWindowProc(window, message, wParam, lParam);
}

std::uint32_t frameValue(BYTE red, BYTE green, BYTE blue) {
    return (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue;
}

std::uint32_t frameValue(COLORREF colour) {
    return frameValue(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The colour each surface class puts into the frame for its pixel.
std::uint32_t drawnColour(const FCVSurface& surface, int x, int y) {
    const RGBQUAD& c = surface.appliedColors()[surface.pixel(x, y)];
    return frameValue(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

std::uint32_t drawnColour(const FCVSurface24& surface, int x, int y) {
    return frameValue(surface.pixel(x, y));
}

class SurfaceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEX cls{};
        cls.lpfnWndProc = plainProc;
        cls.lpszClassName = "SurfaceWindow";
        platform::registerClass(cls);
        window =
            platform::createWindow(0, "SurfaceWindow", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                   kWindowWidth, kWindowHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        platform::destroyWindow(window);
        platform::unregisterClass("SurfaceWindow");
    }

    // Runs use on the window's device context after clearing it to black.
    void onClearedDC(const std::function<void(HDC)>& use) {
        HDC dc = platform::getDC(window);
        platform::fillRect(dc, nullptr, 0);
        use(dc);
        platform::releaseDC(window, dc);
    }

    // Paints every client pixel with colour(x, y).
    void paint(const std::function<COLORREF(int, int)>& colour) {
        HDC dc = platform::getDC(window);
        platform::drawPixels(dc, [&](const platform::PixelAccess& pixels) {
            for (int y = 0; y < kWindowHeight; ++y) {
                for (int x = 0; x < kWindowWidth; ++x) {
                    *pixels.at(x, y) = frameValue(colour(x, y));
                }
            }
        });
        platform::releaseDC(window, dc);
    }

    HWND window = nullptr;
};

struct DrawCase {
    int dx, dy, w, h, sx, sy;
};

// The frame after drawing c of surface into a black window: each pixel
// inside both the drawn rectangle and the surface shows its source pixel.
template <class Surface>
void expectDrawn(HWND window, const Surface& surface, const DrawCase& c, const char* what) {
    const platform::FrameImage frame = platform::captureWindow(window);
    ASSERT_EQ(kWindowWidth, frame.width);
    for (int y = 0; y < kWindowHeight; ++y) {
        for (int x = 0; x < kWindowWidth; ++x) {
            const int sx = c.sx + x - c.dx, sy = c.sy + y - c.dy;
            const bool inside = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h &&
                                sx < surface.width() && sy < surface.height();
            EXPECT_EQ(inside ? drawnColour(surface, sx, sy) : 0u, frame.pixel(x, y))
                << what << " at " << x << "," << y;
        }
    }
}

// Target position, size and source position; the window is 8 x 6, the
// surfaces 4 x 3.
const DrawCase kDrawCases[] = {
    {0, 0, 4, 3, 0, 0},   // the whole surface
    {6, 4, 4, 3, 1, 1},   // an offset source cut by the client area's right and bottom
    {-2, -1, 3, 3, 0, 0}, // cut at the left and the top
    {2, 1, 2, 1, 1, 2},   // a part of the surface
};

TEST_F(SurfaceWindow, EightBitSurfacesDrawThroughTheAppliedColourTable) {
    FCVSurface surface(4, 3);
    randomise(surface, 3, 12);
    for (int i = 0; i < 12; ++i) {
        surface.setColor(i, 20 * i, 255 - 20 * i, 100 + i);
    }
    // Halfway through a fade the table in use is not the stored one.
    RGBQUAD black[256] = {};
    surface.fadePalette(black, 1, 2, true);
    ASSERT_NE(surface.colors()[5].rgbGreen, surface.appliedColors()[5].rgbGreen);

    for (const DrawCase& c : kDrawCases) {
        onClearedDC([&](HDC dc) { surface.draw(dc, c.dx, c.dy, c.w, c.h, c.sx, c.sy); });
        expectDrawn(window, surface, c, "rectangle");
    }
    onClearedDC([&](HDC dc) { surface.draw(dc, 6, 4, 0, 0, 1, 1); });
    expectDrawn(window, surface, kDrawCases[1], "size 0 is the surface's");
    onClearedDC([&](HDC dc) { surface.draw(dc, FCRect(1, 1, 3, 2)); });
    expectDrawn(window, surface, {1, 1, 2, 1, 1, 1}, "FCRect");
    onClearedDC([&](HDC) { surface.draw(window); });
    expectDrawn(window, surface, kDrawCases[0], "window");
}

TEST_F(SurfaceWindow, ThirtyTwoBitSurfacesDrawTheirPixels) {
    FCVSurface24 surface(4, 3);
    randomise(surface, 5);
    for (const DrawCase& c : kDrawCases) {
        onClearedDC([&](HDC dc) { surface.draw(dc, c.dx, c.dy, c.w, c.h, c.sx, c.sy); });
        expectDrawn(window, surface, c, "rectangle");
    }
    onClearedDC([&](HDC dc) { surface.draw(dc, 0, 0, 0, 3, 0, 0); });
    expectDrawn(window, surface, {0, 0, 0, 0, 0, 0}, "size 0 draws nothing");
    onClearedDC([&](HDC dc) { surface.draw(dc, FCRect(1, 1, 3, 2)); });
    expectDrawn(window, surface, {1, 1, 2, 1, 1, 1}, "FCRect");
    onClearedDC([&](HDC) { surface.draw(window); });
    expectDrawn(window, surface, kDrawCases[0], "window");
}

TEST_F(SurfaceWindow, ThirtyTwoBitGrabTakesTheClientAreaAndBlackBeyondIt) {
    FCVSurface24 picture(kWindowWidth, kWindowHeight);
    randomise(picture, 7);
    paint([&](int x, int y) { return picture.pixel(x, y); });
    // picture.pixel() is black beyond the picture, as the grab should be.
    auto expectGrabbed = [&](const FCVSurface24& grabbed) {
        for (int y = 0; y < grabbed.height(); ++y) {
            for (int x = 0; x < grabbed.width(); ++x) {
                EXPECT_EQ(picture.pixel(x, y), grabbed.pixel(x, y)) << x << "," << y;
            }
        }
    };

    FCVSurface24 larger(kWindowWidth + 2, kWindowHeight + 1);
    larger.fill(RGB(1, 2, 3));
    larger.grab(window, true);
    expectGrabbed(larger);

    FCVSurface24 smaller(3, 2);
    HDC dc = platform::getDC(window);
    smaller.grab(dc, false);
    platform::releaseDC(window, dc);
    expectGrabbed(smaller);
}

// A child hanging over its parent's top-left corner draws and reads only
// its visible part: the device context's clip starts at (2, 1).
TEST_F(SurfaceWindow, AChildCutByItsParentIsClippedToItsVisiblePart) {
    HWND child = platform::createWindow(0, "SurfaceWindow", "", WS_CHILD | WS_VISIBLE, -2, -1, 6, 5,
                                        window, nullptr, nullptr, nullptr);
    ASSERT_TRUE(child);
    FCVSurface24 surface(6, 5);
    randomise(surface, 11);
    onClearedDC([&](HDC) { surface.draw(child); });
    expectDrawn(window, surface, {-2, -1, 6, 5, 0, 0}, "child");

    FCVSurface24 grabbed(6, 5);
    grabbed.grab(child, true);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool visible = x >= 2 && y >= 1;
            EXPECT_EQ(visible ? surface.pixel(x, y) : 0, grabbed.pixel(x, y)) << x << "," << y;
        }
    }
}

struct GrabCase {
    int x, y, w, h;
    int width, height; // of the 8-bit surface
};

TEST_F(SurfaceWindow, EightBitGrabStretchesAndTakesTheNearestColour) {
    // Near-greys: the nearest entry of the grey ramp is the middle value.
    auto grey = [](int x, int y) { return 10 + 25 * x + 7 * y; };
    paint([&](int x, int y) {
        const int g = grey(x, y);
        return RGB(BYTE(g - 2), BYTE(g), BYTE(g + 2));
    });
    const GrabCase cases[] = {
        {1, 1, 2, 2, 4, 4}, // enlarged: every pixel twice in both directions
        {0, 0, 8, 6, 4, 3}, // reduced: every other pixel
        {6, 4, 4, 4, 4, 4}, // partly beyond the client area, which reads as black
    };
    for (const GrabCase& c : cases) {
        FCVSurface surface(c.width, c.height, 99);
        surface.grab(window, c.x, c.y, c.w, c.h);
        for (int i = 0; i < c.height; ++i) {
            for (int j = 0; j < c.width; ++j) {
                const int x = c.x + j * c.w / c.width, y = c.y + i * c.h / c.height;
                const bool inside = x < kWindowWidth && y < kWindowHeight;
                EXPECT_EQ(inside ? grey(x, y) : 0, surface.pixel(j, i))
                    << c.x << "," << c.y << " " << c.w << "x" << c.h << " at " << j << "," << i;
            }
        }
    }
}

} // namespace
