// The composed picture, pixel by pixel: placement and clipping, stacking,
// colour keys, blend levels and alpha planes, linked alpha, tiling, the
// background, groups and masks, the occluder, dirty recomposition and zoom.
#include "compose/FCLayerViewport.h"
#include "surface/FCVSurface24.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The screen every test composes into; layer rectangles are given in its coordinates.
constexpr int W = 64;
constexpr int H = 48;
constexpr COLORREF base = 0x1E140A; // red 10, green 20, blue 30
constexpr COLORREF red = 0x0000FF;
constexpr COLORREF green = 0x00FF00;
constexpr COLORREF blue = 0xFF0000;
constexpr COLORREF paint = 0x2864C8; // red 200, green 100, blue 40

// Byte i of a COLORREF: 0 is red, 1 green, 2 blue.
int channel(COLORREF c, int i) {
    return int((c >> (8 * i)) & 0xFF);
}

// Applies each to the red, green and blue pairs of target and source and keeps the low byte of
// every result; the top byte of the result stays 0.
COLORREF mix(COLORREF t, COLORREF s, const std::function<int(int, int)>& each) {
    COLORREF out = 0;
    for (int i = 0; i < 3; ++i) {
        out |= COLORREF(each(channel(t, i), channel(s, i)) & 0xFF) << (8 * i);
    }
    return out;
}

// Level blend of 0-16.
COLORREF levelBlend(COLORREF t, COLORREF s, int d) {
    // levelBlend(base, paint, 8) gives red (10 * 8 + 200 * 8) >> 4 = 105, green 60 and blue 35.
    return mix(t, s, [d](int a, int b) { return (a * (16 - d) + b * d) >> 4; });
}

// Byte blend with alpha a (0: the target stays).
COLORREF byteBlend(COLORREF t, COLORREF s, int a) {
    if (a == 0) {
        return t;
    }
    // Alpha 255 weighs the source by 256 and the target by 0, giving the source exactly; alpha 128
    // gives red (200 * 129 + 10 * 127) >> 8 = 105.
    return mix(t, s, [a](int x, int y) { return (y * (a + 1) + x * (255 - a)) >> 8; });
}

COLORREF pattern(int x, int y) {
    // Red grows by 7 with x and green by 5 with y, both wrapping at 256, while blue stays 0x4D, so
    // a misplaced pixel shows a wrong value.
    return COLORREF((x * 7) & 0xFF) | COLORREF((y * 5) & 0xFF) << 8 | COLORREF(0x4D) << 16;
}

class CompositionTest : public ::testing::Test {
protected:
    // Drops the top byte of the composed pixel so it compares with the 24-bit colours used here.
    COLORREF at(int x, int y) { return m_view.compositionSurface().pixel(x, y) & 0xFFFFFF; }
    // Invalidating the whole screen composes every pixel again.
    void composeAll(FCLayerViewport& view) { view.invalidate(FCRect(0, 0, W, H), false); }
    void composeAll() { composeAll(m_view); }

    FCLayerSurface& layer24(int index, const FCRect& r, COLORREF colour, int priority = -1,
                            int key = -2, int alpha = 16) {
        return layer24In(m_view, index, r, colour, priority, key, alpha);
    }
    // Opens a layer whose picture fills its rectangle, placed at the rectangle's corner from
    // source 0, 0, and fills it with colour. Key -2 draws every pixel, alpha 16 is fully opaque,
    // and priority -1 takes the slot number.
    static FCLayerSurface& layer24In(FCLayerViewport& view, int index, const FCRect& r,
                                     COLORREF colour, int priority = -1, int key = -2,
                                     int alpha = 16) {
        EXPECT_TRUE(view.openLayer(index, r.width(), r.height(), 0, 0, r.width(), r.height(),
                                   r.left, r.top, r.width(), r.height(), 0, 0, key, alpha, priority,
                                   FCLayerViewport::trueColourFlag));
        FCLayerSurface& layer = *view.layerAt(index);
        layer.surface.fill(int(colour), nullptr, nullptr);
        layer.shown = 1;
        return layer;
    }
    // An 8-bit layer of index 5 whose colour-table entry 5 is colour.
    FCLayerSurface& layer8(int index, const FCRect& r, COLORREF colour, int key = -2,
                           int alpha = 16) {
        EXPECT_TRUE(m_view.openLayer(index, r.width(), r.height(), 0, 0, r.width(), r.height(),
                                     r.left, r.top, r.width(), r.height(), 0, 0, key, alpha, -1,
                                     0));
        FCLayerSurface& layer = *m_view.layerAt(index);
        UxLayerVSurface8& pixels = *layer.surface.indexedSurface();
        pixels.setColor(5, channel(colour, 0), channel(colour, 1), channel(colour, 2));
        pixels.fill(5);
        layer.shown = 1;
        return layer;
    }
    // Slot 0 covers the screen in base, under everything the tests open later.
    void baseLayer() { layer24(0, FCRect(0, 0, W, H), base); }

    FCLayerViewport m_view{nullptr, 0, 0, W, H};
};

// A layer space of 20 x 20 holding a 16 x 16 picture at (2, 3), shown from
// source (5, 1) at (-4, 36): only the picture's pixels inside the screen.
TEST_F(CompositionTest, LayersArePlacedThroughTheirSourceAndClipped) {
    baseLayer();
    ASSERT_TRUE(m_view.openLayer(1, 20, 20, 2, 3, 16, 16, -4, 36, 20, 20, 5, 1, -2, 16, -1, 0x80));
    FCLayerSurface& layer = *m_view.layerAt(1);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            layer.surface.trueColourSurface()->setPixel(x, y, pattern(x, y));
        }
    }
    layer.shown = 1;
    composeAll();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Screen to layer space, then to the picture.
            const int sx = x + 4 + 5 - 2;
            const int sy = y - 36 + 1 - 3;
            // The layer covers screen x from -4 to 15 and y from 36 on; at (0, 38) this reads
            // picture pixel (7, 0), while at (0, 36) sy is -2 and the base shows.
            const bool inside = x < -4 + 20 && y >= 36 && sx >= 0 && sx < 16 && sy >= 0 && sy < 16;
            ASSERT_EQ(at(x, y), inside ? pattern(sx, sy) : base) << x << "," << y;
        }
    }
}

TEST_F(CompositionTest, HigherPrioritiesDrawOnTopAndTiesInOpeningOrder) {
    baseLayer();
    layer24(1, FCRect(0, 0, 20, 20), red, 5);
    layer24(2, FCRect(10, 10, 30, 30), green, 3);
    layer24(3, FCRect(15, 15, 25, 25), blue, 5);
    composeAll();
    EXPECT_EQ(at(12, 12), red);  // priority 5 over 3
    EXPECT_EQ(at(16, 16), blue); // tie: opened later
    EXPECT_EQ(at(26, 26), green);
    EXPECT_EQ(m_view.layerAt(0)->priority, 0); // -1 takes the slot number
    // No composeAll follows: the priority change itself recomposes the affected pixels, as the
    // next checks show, with green now over both red and blue.
    m_view.setPriority(2, 9, false);
    EXPECT_EQ(at(12, 12), green);
    EXPECT_EQ(at(16, 16), green);
}

TEST_F(CompositionTest, ColourKeysLeaveTheirPixels) {
    struct Case {
        int key;
        bool drawn[4];
    };
    // Pixels: red, green, red, blue (8-bit: indices 3, 5, 3, 7).
    const Case cases[] = {{-2, {true, true, true, true}},
                          {-1, {false, true, false, true}},
                          {5, {true, false, true, true}}};
    // With key -1 the key comes from the picture, and the expected result leaves the red pixels
    // out; key 5 names the index of green in the 8-bit layer.
    const COLORREF colours[4] = {red, green, red, blue};
    for (const Case& c : cases) {
        for (bool indexed : {true, false}) {
            FCLayerViewport view(nullptr, 0, 0, W, H);
            layer24In(view, 0, FCRect(0, 0, W, H), base);
            // 24-bit layers key by colour value, so key 5 becomes green there; negative keys pass
            // unchanged for both kinds.
            const int key = indexed || c.key < 0 ? c.key : int(green);
            ASSERT_TRUE(view.openLayer(1, 4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 0, key, 16, -1,
                                       indexed ? 0 : FCLayerViewport::trueColourFlag));
            FCLayerSurface& layer = *view.layerAt(1);
            if (indexed) {
                UxLayerVSurface8& pixels = *layer.surface.indexedSurface();
                const BYTE indices[4] = {3, 5, 3, 7};
                for (int i = 0; i < 4; ++i) {
                    pixels.setColor(indices[i], channel(colours[i], 0), channel(colours[i], 1),
                                    channel(colours[i], 2));
                    pixels.row(0)[i] = indices[i];
                }
                layer.colorKey = c.key; // -1 stays to be resolved from the picture
            } else {
                for (int i = 0; i < 4; ++i) {
                    layer.surface.trueColourSurface()->setPixel(i, 0, colours[i]);
                }
                layer.colorKey = key;
            }
            layer.shown = 1;
            composeAll(view);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(view.compositionSurface().pixel(i, 0) & 0xFFFFFF,
                          c.drawn[i] ? colours[i] : base)
                    << "key " << c.key << (indexed ? " 8-bit" : " 24-bit") << " pixel " << i;
            }
        }
    }
}

TEST_F(CompositionTest, BlendLevelsZeroToSixteenOnBothKinds) {
    // Level 0 leaves the base and 16 gives paint, with each step between mixing as levelBlend does
    // for both layer kinds; pixel (6, 6) lies inside the 8 by 8 layer placed at (4, 4).
    for (int level = 0; level <= 16; ++level) {
        for (bool indexed : {true, false}) {
            FCLayerViewport view(nullptr, 0, 0, W, H);
            layer24In(view, 0, FCRect(0, 0, W, H), base);
            ASSERT_TRUE(view.openLayer(1, 8, 8, 0, 0, 8, 8, 4, 4, 8, 8, 0, 0, -2, level, -1,
                                       indexed ? 0 : FCLayerViewport::trueColourFlag));
            FCLayerSurface& layer = *view.layerAt(1);
            if (indexed) {
                layer.surface.indexedSurface()->setColor(5, 200, 100, 40);
                layer.surface.indexedSurface()->fill(5);
            } else {
                layer.surface.fill(int(paint), nullptr, nullptr);
            }
            layer.shown = 1;
            composeAll(view);
            EXPECT_EQ(view.compositionSurface().pixel(6, 6) & 0xFFFFFF,
                      levelBlend(base, paint, level))
                << "level " << level << (indexed ? " 8-bit" : " 24-bit");
        }
    }
}

// 24-bit planes hold bytes, scaled by the level's byte; 8-bit planes hold
// levels, multiplied with the layer's level.
TEST_F(CompositionTest, AlphaPlanesBlendEachPixel) {
    baseLayer();
    FCLayerSurface& bytes = layer24(1, FCRect(0, 0, 3, 1), paint);
    // createAlpha(0) starts the plane fully transparent before three bytes are written into row 0.
    bytes.surface.trueColourSurface()->createAlpha(0);
    const BYTE alphas[3] = {0, 128, 255};
    for (int i = 0; i < 3; ++i) {
        bytes.surface.trueColourSurface()->alpha()->row(0)[i] = alphas[i];
    }
    FCLayerSurface& levels = layer8(2, FCRect(0, 2, 3, 3), paint);
    // The 8-bit layer is a single row at y 2, and its plane holds levels 0, 8 and 16.
    levels.surface.indexedSurface()->createAlpha(-2, false, 0);
    const BYTE levelPlane[3] = {0, 8, 16};
    for (int i = 0; i < 3; ++i) {
        levels.surface.indexedSurface()->alpha()->row(0)[i] = levelPlane[i];
    }
    for (int level : {16, 8}) {
        m_view.setLayerAlpha(1, level, false);
        m_view.setLayerAlpha(2, level, false);
        // Level 16 means opacity 255 and level 8 means 128; below 255 each alpha byte is scaled as
        // byte * (opacity + 1) >> 8, so byte 128 at level 8 gives 64.
        const int opacity = level == 16 ? 255 : level * 16;
        for (int i = 0; i < 3; ++i) {
            const int a = opacity < 255 ? (alphas[i] * (opacity + 1)) >> 8 : alphas[i];
            EXPECT_EQ(at(i, 0), byteBlend(base, paint, a)) << "level " << level << " at " << i;
            // Levels multiply: layer level 8 with plane level 8 gives (8 * 8) >> 4 = 4.
            EXPECT_EQ(at(i, 2), levelBlend(base, paint, (level * levelPlane[i]) >> 4))
                << "level " << level << " at " << i;
        }
    }
}

TEST_F(CompositionTest, LinkedLayersFollowTheParentsLevel) {
    baseLayer();
    layer24(1, FCRect(0, 0, 4, 4), paint);
    layer24(2, FCRect(10, 0, 14, 4), paint);
    layer24(3, FCRect(20, 0, 24, 4), paint);
    // Slot 2 follows the parent's level, while slot 3, linked with flag 1, keeps its own.
    m_view.layerAt(1)->linkChild(2, FCLayerSurface::followsAlpha);
    m_view.layerAt(1)->linkChild(3, 1);
    composeAll();
    m_view.setLayerAlpha(1, 4, false);
    // Level 4 gives red (10 * 12 + 200 * 4) >> 4 = 57.
    EXPECT_EQ(at(1, 1), levelBlend(base, paint, 4));
    EXPECT_EQ(at(11, 1), levelBlend(base, paint, 4));
    // The child without followsAlpha stays fully opaque.
    EXPECT_EQ(at(21, 1), paint);
}

// A 4 x 3 pattern repeated over the whole screen from a source origin left
// of and above the layer space.
TEST_F(CompositionTest, TiledLayersRepeatOverTheWholeArea) {
    baseLayer();
    // Source origin (-1, -5) over a layer space the size of the screen.
    ASSERT_TRUE(m_view.openLayer(1, 4, 3, 0, 0, 4, 3, 0, 0, W, H, -1, -5, -2, 16, -1, 0x80));
    FCLayerSurface& layer = *m_view.layerAt(1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            layer.surface.trueColourSurface()->setPixel(x, y, pattern(x, y));
        }
    }
    layer.setTiled(true);
    layer.setTileMode(3);
    layer.shown = 1;
    composeAll();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Screen x 0 lies one column left of the picture, which wraps to column 3 of 4; screen
            // y 0 lies five rows above it, which wraps to row 1 of 3.
            ASSERT_EQ(at(x, y), pattern((x + 3) % 4, (y + 1) % 3)) << x << "," << y;
        }
    }
    // Without a period the layer is drawn once.
    layer.layerWidth = 0;
    composeAll();
    // Drawn once, the picture's pixel (0, 0) lands at screen (1, 5) and the picture covers x 1 to
    // 4, so (5, 5) and (0, 0) show base.
    EXPECT_EQ(at(1, 5), pattern(0, 0));
    EXPECT_EQ(at(5, 5), base);
    EXPECT_EQ(at(0, 0), base);
}

TEST_F(CompositionTest, BackgroundIsReadAtTheOffsetPosition) {
    // Ten pixels larger each way, so the offset reads stay inside the picture.
    auto* picture = new FCVSurface24(W + 10, H + 10);
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            picture->setPixel(x, y, pattern(x, y));
        }
    }
    m_view.setBackground(picture);
    // Screen (x, y) then reads picture (x + 3, y + 2).
    m_view.setBackgroundOffset(3, 2);
    composeAll();
    // Samples every seventh row and every fifth column instead of every pixel.
    for (int y = 0; y < H; y += 7) {
        for (int x = 0; x < W; x += 5) {
            ASSERT_EQ(at(x, y), pattern(x + 3, y + 2)) << x << "," << y;
        }
    }
}

// Mask bytes 0, 128 and 255 by column: the target, a mix, the layer.
TEST_F(CompositionTest, GroupAndLayerMasksWeighEachPixel) {
    baseLayer();
    const BYTE weights[3] = {0, 128, 255};
    auto* groupMask = new FCVSurface(W, H, 0);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            groupMask->row(y)[x] = weights[x % 3];
        }
    }
    layer24(3, FCRect(0, 0, W, 8), paint);
    // Slot 3 falls in group 0, as the next check confirms, and the group mask weighs its pixels.
    m_view.setGroup(0, 2, 4, groupMask);
    EXPECT_EQ(m_view.layerAt(3)->group, 0);
    // A layer mask lies over the layer's own picture, which starts at x 10.
    FCLayerSurface& masked = layer8(5, FCRect(10, 10, 40, 20), paint);
    auto* layerMask = new FCVSurface(30, 10, 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 30; ++x) {
            layerMask->row(y)[x] = weights[x % 3];
        }
    }
    masked.setMask(layerMask);
    composeAll();
    for (int x = 0; x < 9; ++x) {
        // At y 4 the group mask weighs slot 3; at y 12 the layer mask weighs slot 5 from the
        // mask's own column 0, which is screen column 10.
        EXPECT_EQ(at(x, 4), byteBlend(base, paint, weights[x % 3])) << "group, x " << x;
        EXPECT_EQ(at(10 + x, 12), byteBlend(base, paint, weights[x % 3])) << "layer, x " << x;
    }
    // Without the group the layer is drawn whole.
    m_view.deleteGroup(0, true);
    // Deleting the group leaves slot 3 without one, shown as -1.
    EXPECT_EQ(m_view.layerAt(3)->group, -1);
    composeAll();
    EXPECT_EQ(at(0, 4), paint);
}

TEST_F(CompositionTest, OccluderHidesLowerSlotsAndTheBackground) {
    // Both the background and the blue fill of the composed surface are hidden once slot 10
    // occludes.
    m_view.setBackground(new FCVSurface24(W, H));
    m_view.compositionSurface().fill(blue);
    layer24(3, FCRect(0, 0, 10, 10), green, 50);
    layer24(10, FCRect(0, 0, W, H), red, 0);
    layer24(12, FCRect(30, 30, 40, 40), green, 1);
    composeAll();
    // Slot 10 is opaque and covers the screen, so it is the occluder even though its priority is 0
    // and slot 3's is 50.
    EXPECT_EQ(m_view.occluder(), 10);
    EXPECT_EQ(at(5, 5), red); // slot 3 lies under slot 10 by slot number
    // Slot 12 lies above the occluder by slot number and is still drawn.
    EXPECT_EQ(at(35, 35), green);
    EXPECT_EQ(at(50, 5), red);
}

// Layers that cover the client area with their rectangle but not with their
// pixels, or that let the picture below show through, hide nothing.
TEST_F(CompositionTest, OnlyFullyCoveringOpaqueLayersOcclude) {
    // Each spoiler makes the full-screen red layer let something through: a mask, tiling, a colour
    // key, level 15 instead of full, or an alpha plane; none of them may occlude.
    const std::function<void(FCLayerSurface&)> spoilers[] = {
        [](FCLayerSurface& layer) { layer.setMask(new FCVSurface(W, H, 255)); },
        [](FCLayerSurface& layer) {
            layer.setTiled(true);
            layer.setTileMode(1);
        },
        [](FCLayerSurface& layer) { layer.colorKey = 7; },
        [](FCLayerSurface& layer) { layer.alpha = 15; },
        [](FCLayerSurface& layer) { layer.surface.trueColourSurface()->createAlpha(255); },
    };
    for (const auto& spoil : spoilers) {
        FCLayerViewport view(nullptr, 0, 0, W, H);
        spoil(layer24In(view, 10, FCRect(0, 0, W, H), red));
        EXPECT_EQ(view.findOccluder(), -1);
    }
    // A full-screen rectangle whose picture is half as wide.
    FCLayerViewport view(nullptr, 0, 0, W, H);
    layer24In(view, 0, FCRect(0, 0, W, H), green);
    // The layer space covers the screen but its picture covers only the left half, so the right
    // half shows slot 0.
    ASSERT_TRUE(view.openLayer(10, W, H, 0, 0, W / 2, H, 0, 0, W, H, 0, 0, -2, 16, -1, 0x80));
    view.layerAt(10)->surface.fill(int(red), nullptr, nullptr);
    view.layerAt(10)->shown = 1;
    composeAll(view);
    EXPECT_EQ(view.findOccluder(), 0); // the green one below it is one
    EXPECT_EQ(view.compositionSurface().pixel(W - 1, 0) & 0xFFFFFF, green);
    EXPECT_EQ(view.compositionSurface().pixel(0, 0) & 0xFFFFFF, red);
}

// The same changes composed step by step (dirty rectangles only) and then
// composed at once give the same picture.
TEST_F(CompositionTest, DirtyRecompositionEqualsFullComposition) {
    // Builds a background and four overlapping layers with reduced levels and a colour key, so the
    // changes touch blended pixels.
    auto build = [](FCLayerViewport& view) {
        auto* picture = new FCVSurface24(W, H);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                picture->setPixel(x, y, pattern(x, y));
            }
        }
        view.setBackground(picture);
        layer24In(view, 1, FCRect(5, 5, 25, 25), red, -1, -2, 9);
        layer24In(view, 2, FCRect(20, 10, 50, 30), green, -1, int(green));
        layer24In(view, 3, FCRect(30, 20, 60, 45), paint, -1, -2, 12);
        layer24In(view, 4, FCRect(0, 40, 20, 48), blue);
    };
    // Moves, fades, hides and closes layers and shows a new one, each step recomposing only what
    // it marks dirty.
    auto change = [](FCLayerViewport& view) {
        view.placeLayer(1, 40, 2, 0, 0, 0, 0, false);
        view.setLayerAlpha(3, 5, false);
        view.hideLayer(4, false);
        view.closeLayer(2, false);
        layer24In(view, 6, FCRect(10, 30, 14, 34), red);
        view.showLayer(6, FCLayerViewport::effectComposeOnly, -1);
    };
    FCLayerViewport stepwise(nullptr, 0, 0, W, H);
    build(stepwise);
    composeAll(stepwise);
    change(stepwise);
    FCLayerViewport atOnce(nullptr, 0, 0, W, H);
    // Freezing with -1 holds back composition, so the changes only collect dirty rectangles.
    atOnce.setFreeze(-1);
    build(atOnce);
    change(atOnce);
    EXPECT_FALSE(atOnce.dirtySet().isEmpty()); // frozen: kept for later
    atOnce.setFreeze(0);
    composeAll(atOnce);
    // Compares every byte of both surfaces at 4 bytes a pixel, W * H * 4 bytes in all.
    EXPECT_EQ(0, std::memcmp(stepwise.compositionSurface().bits(),
                             atOnce.compositionSurface().bits(), std::size_t(W) * H * 4));
}

// The zoom rectangle (8, 8)-(40, 32) of the layers below slot 5 fills the
// picture at twice its size; slot 6 is drawn over it unscaled.
TEST_F(CompositionTest, ZoomScalesTheLowerLayersAndDrawsTheUpperOnes) {
    ASSERT_TRUE(m_view.openLayer(0, W, H, 0, 0, W, H, 0, 0, W, H, 0, 0, -2, 16, -1, 0x80));
    FCLayerSurface& world = *m_view.layerAt(0);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            world.surface.trueColourSurface()->setPixel(x, y, pattern(x, y));
        }
    }
    world.shown = 1;
    layer24(6, FCRect(0, 0, 4, 4), red);
    // Slot 5 bounds the zoomed layers: slot 0 is scaled and slot 6 above it is not; the 32 by 24
    // rectangle fills the 64 by 48 screen, a factor of 2.
    m_view.setZoom(FCRect(8, 8, 40, 32), 5, 1);
    composeAll();
    for (int y = 0; y < H; y += 3) {
        for (int x = 0; x < W; x += 3) {
            // Screen (x, y) reads world (8 + x / 2, 8 + y / 2), so (30, 30) shows pattern(23, 23);
            // the top-left 4 by 4 square is slot 6.
            const COLORREF expected = x < 4 && y < 4 ? red : pattern(8 + x / 2, 8 + y / 2);
            ASSERT_EQ(at(x, y), expected) << x << "," << y;
        }
    }
    // An empty zoom rectangle ends the zoom instead of dividing by nothing.
    m_view.setZoom(FCRect(8, 8, 8, 32), 5, 1);
    composeAll();
    // With the zoom ended, each screen pixel shows its own world pixel.
    EXPECT_EQ(at(20, 20), pattern(20, 20));
}

} // namespace
