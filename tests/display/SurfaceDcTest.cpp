// Device contexts on 8-bit and 32-bit surfaces: the selected font, text
// colour and background as GDI keeps them, the life of a surface's context,
// and its pixels.
#include "platform/window/DeviceContext.h"
#include "platform/window/Window.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The face name and height are what tell two fonts apart later. Every other field stays zero, with
// a fixed character set.
LOGFONTA gothic(LONG height) {
    LOGFONTA description{};
    description.lfHeight = height;
    description.lfCharSet = 128;
    std::strcpy(description.lfFaceName, "IPAGothic");
    return description;
}

// The selected state of a context, for both depths.
void expectGdiState(HDC dc) {
    ASSERT_TRUE(dc);
    EXPECT_EQ(platform::currentFont(dc), platform::stockFont());
    EXPECT_EQ(platform::getTextColor(dc), 0x000000u);
    EXPECT_EQ(platform::getBkColor(dc), 0xFFFFFFu);
    EXPECT_EQ(platform::getBkMode(dc), OPAQUE);

    EXPECT_EQ(platform::setTextColor(dc, RGB(255, 0, 0)), 0x000000u) << "the previous colour";
    EXPECT_EQ(platform::setTextColor(dc, RGB(0, 0, 255)), RGB(255, 0, 0));
    EXPECT_EQ(platform::setBkColor(dc, RGB(1, 2, 3)), 0xFFFFFFu);
    EXPECT_EQ(platform::setBkMode(dc, TRANSPARENT), OPAQUE);
    // An unknown mode returns 0 and leaves the mode as it was, TRANSPARENT.
    EXPECT_EQ(platform::setBkMode(dc, 3), 0) << "no such mode";
    EXPECT_EQ(platform::getBkMode(dc), TRANSPARENT);

    HFONT small = platform::createFontIndirect(gothic(-16));
    HFONT large = platform::createFontIndirect(gothic(-24));
    EXPECT_EQ(platform::selectFont(dc, small), platform::stockFont());
    EXPECT_EQ(platform::selectFont(dc, large), small);
    EXPECT_TRUE(platform::deleteFont(small));
    // Once deleted, a font cannot be selected again; the refusal returns nullptr and keeps large
    // selected.
    EXPECT_EQ(platform::selectFont(dc, small), nullptr) << "a deleted font is refused";
    EXPECT_TRUE(platform::deleteFont(large)) << "even while selected";
    LOGFONTA selected{};
    ASSERT_TRUE(platform::currentFontDescription(dc, &selected));
    // Deleting the selected font does not change what the context draws with: it still describes
    // the -24 font.
    EXPECT_EQ(selected.lfHeight, -24) << "the context keeps drawing with what it selected";
    EXPECT_STREQ(selected.lfFaceName, "IPAGothic");
    EXPECT_EQ(platform::selectFont(dc, platform::stockFont()), large);
    // The stock font cannot be deleted.
    EXPECT_FALSE(platform::deleteFont(platform::stockFont()));
}

// The surface's context only exists between acquireDC and releaseDC.
TEST(SurfaceDc, AnEightBitSurfaceKeepsTheSelectedState) {
    FCVSurface surface(6, 4, 0);
    surface.acquireDC();
    expectGdiState(surface.dc());
    surface.releaseDC();
}

TEST(SurfaceDc, AThirtyTwoBitSurfaceKeepsTheSelectedState) {
    FCVSurface24 surface(6, 4);
    surface.acquireDC();
    expectGdiState(surface.dc());
    surface.releaseDC();
}

// The context is counted: it is made by the first acquire, shared by nested ones and ended by the
// last release. A later acquire starts again from the defaults. create() ends the context even
// while it is acquired.
TEST(SurfaceDc, TheContextLivesFromTheFirstAcquireToTheLastRelease) {
    FCVSurface surface(6, 4, 0);
    EXPECT_EQ(surface.dc(), nullptr);
    surface.acquireDC();
    HDC dc = surface.dc();
    platform::setTextColor(dc, RGB(9, 9, 9));
    surface.acquireDC();
    EXPECT_EQ(surface.dc(), dc) << "nested acquires share it";
    surface.releaseDC();
    // The inner release leaves the context and the colour set on it in place.
    EXPECT_EQ(platform::getTextColor(surface.dc()), RGB(9, 9, 9));
    surface.releaseDC();
    EXPECT_EQ(surface.dc(), nullptr);
    surface.acquireDC();
    EXPECT_EQ(platform::getTextColor(surface.dc()), 0u) << "a new context starts afresh";
    surface.create(3, 3, 0);
    EXPECT_EQ(surface.dc(), nullptr) << "replacing the picture ends it";
}

TEST(SurfaceDc, EightBitPixelsAndColoursAreThoseOfTheSurface) {
    FCVSurface surface(6, 4, 0);
    surface.setColor(7, 250, 10, 10);
    surface.setColor(8, 10, 250, 10);
    surface.acquireDC();
    const platform::SurfaceBits* bits = platform::surfaceBits(surface.dc());
    ASSERT_TRUE(bits);
    EXPECT_EQ(bits->bitsPerPixel, 8);
    EXPECT_EQ(bits->width, 6);
    // The context draws straight into the surface's own rows. Row 3 lies three strides below row
    // 0, and the colour table is the surface's applied one.
    EXPECT_EQ(bits->topRow, surface.row(0));
    EXPECT_EQ(bits->topRow + bits->stride * 3, surface.row(3));
    EXPECT_EQ(bits->colours, surface.appliedColors());

    // Matching is by nearest colour: entry 7 is (250,10,10), the closest to pure red.
    EXPECT_EQ(platform::colourIndex(surface.dc(), RGB(255, 0, 0)), 7) << "the nearest entry";
    EXPECT_EQ(platform::colourIndex(surface.dc(), RGB(0, 255, 0)), 8);
    // Values carrying these high bytes are taken as indices directly, not matched by colour.
    EXPECT_EQ(platform::colourIndex(surface.dc(), 0x01000000 | 200), 200) << "PALETTEINDEX";
    EXPECT_EQ(platform::colourIndex(surface.dc(), 0x10FF0000 | 201), 201) << "DIBINDEX";

    // A null rectangle means the whole surface. On an 8-bit surface the 32-bit fill changes no
    // index.
    platform::fillRect(surface.dc(), nullptr, RGB(255, 0, 0));
    EXPECT_EQ(surface.pixel(0, 0), 0) << "32-bit drawing does not reach indexed pixels";
    surface.releaseDC();
}

TEST(SurfaceDc, ThirtyTwoBitPixelsAreDrawnAndReadTopDown) {
    FCVSurface24 surface(6, 4);
    surface.fill(RGB(0, 0, 0));
    surface.acquireDC();
    const RECT band{1, 3, 4, 4};
    // Right and bottom are exclusive, so only row 3 and columns 1 to 3 are filled; pixel(4,3)
    // stays black.
    platform::fillRect(surface.dc(), &band, RGB(255, 128, 0));
    EXPECT_EQ(surface.pixel(1, 3), RGB(255, 128, 0)) << "the bottom row of the picture";
    EXPECT_EQ(surface.pixel(4, 3), RGB(0, 0, 0));
    EXPECT_EQ(surface.pixel(1, 0), RGB(0, 0, 0));
    std::uint32_t read = 0;
    platform::readPixels(surface.dc(), [&](const platform::PixelReadAccess& pixels) {
        EXPECT_EQ(pixels.clip.right, 6);
        read = *pixels.at(3, 3);
    });
    // RGB(255,128,0) is stored as 0x00RRGGBB, so the raw pixel read is 0xFF8000.
    EXPECT_EQ(read, 0xFF8000u);
    // A 32-bit surface has no colour table, so any lookup gives -1.
    EXPECT_EQ(platform::colourIndex(surface.dc(), RGB(1, 1, 1)), -1) << "no colour table";

    // Surfaces draw into one another's contexts as into a window's.
    FCVSurface24 target(6, 4);
    target.fill(RGB(0, 0, 0));
    target.acquireDC();
    // Drawn at the same size, the band lands on the same pixels of the target, so (2,3) takes its
    // colour.
    surface.draw(target.dc());
    EXPECT_EQ(target.pixel(2, 3), RGB(255, 128, 0));
    target.releaseDC();
    surface.releaseDC();
}

// A context is made only for 8-bit pixels with a colour table, non-null pixels and a non-zero
// size. The 16-byte buffer holds exactly 4x4 pixels at one byte each.
TEST(SurfaceDc, ContextsAreMadeOnlyOnPixelsTheyCanDescribe) {
    BYTE pixels[16] = {};
    RGBQUAD colours[256] = {};
    EXPECT_FALSE(platform::createSurfaceDC({pixels, 4, 4, 4, 16, nullptr})) << "16 bits";
    EXPECT_FALSE(platform::createSurfaceDC({pixels, 4, 4, 4, 8, nullptr})) << "no table";
    EXPECT_FALSE(platform::createSurfaceDC({nullptr, 4, 4, 4, 8, colours}));
    EXPECT_FALSE(platform::createSurfaceDC({pixels, 4, 0, 4, 8, colours}));
    HDC dc = platform::createSurfaceDC({pixels, 4, 4, 4, 8, colours});
    EXPECT_TRUE(dc) << "the smallest it describes";
    platform::deleteDC(dc);
    // A null context is refused: the colour setter returns CLR_INVALID and font selection returns
    // nullptr.
    EXPECT_EQ(platform::setTextColor(nullptr, 0), CLR_INVALID);
    EXPECT_EQ(platform::selectFont(nullptr, platform::stockFont()), nullptr);
}

} // namespace
