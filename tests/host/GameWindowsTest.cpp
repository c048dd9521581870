// The game windows the host makes by kind, with the request's first
// picture, and a layer viewport's composition reaching the window's frame
// from another thread, as the scenario's does.
#include "app/window/FCWindow.h"
#include "compose/FCLayerViewport.h"
#include "compose/FCPopupViewport.h"
#include "platform/window/Window.h"
#include "platform/window/WindowFrame.h"
#include "scenario/FCOasys.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"

#include <gtest/gtest.h>

namespace {

class GameWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_top.create()); }

    static UxWindowRequest request(int kind, const char* name, RECT rect, bool visible = false) {
        UxWindowRequest made;
        made.kind = kind;
        made.name = name;
        made.rect = rect;
        made.visible = visible;
        made.fillColour = 7;
        return made;
    }
    // Frames hold red in the high byte.
    std::uint32_t seen(int x, int y) {
        return platform::captureWindow(m_top.handle()).pixel(x, y) & 0xFFFFFF;
    }

    FCWindow m_top{nullptr};
};

TEST_F(GameWindowsTest, EveryGameKindIsMadeWithItsFirstPicture) {
    FCOasys host(m_top.handle());
    auto* viewport = host.requestWindow(request(5, "v8", {0, 0, 30, 20}));
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->kind(), 5);
    EXPECT_EQ(static_cast<FCViewport*>(viewport)->surface()->pixel(29, 19), 7);

    auto* viewport24 = host.requestWindow(request(13, "v24", {0, 0, 30, 20}));
    ASSERT_NE(viewport24, nullptr);
    EXPECT_EQ(viewport24->kind(), 13);
    EXPECT_EQ(static_cast<FCViewport24*>(viewport24)->surface24().pixel(0, 0), 7u);

    for (int kind : {6, 8}) {
        const char* name = kind == 6 ? "framed" : "bare";
        auto* popup = dynamic_cast<FCPopupViewport*>(
            host.requestWindow(request(kind, name, {40, 40, 90, 80})));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->kind(), 6);
        ASSERT_NE(popup->inner(), nullptr);
        EXPECT_EQ(popup->inner()->surface()->pixel(0, 0), 7);
        EXPECT_EQ(host.findListedWindow(popup->inner()->handle()), popup->inner());
        const HWND inner = popup->inner()->handle();
        EXPECT_TRUE(host.destroyWindow(name));
        EXPECT_EQ(host.findListedWindow(inner), nullptr);
    }

    auto* layers = host.requestWindow(request(14, "layers", {0, 0, 40, 30}));
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->kind(), 14);
    FCLayerViewport& stage = *static_cast<FCLayerViewport*>(layers);
    EXPECT_EQ(stage.compositionSurface().width(), 40);
    EXPECT_EQ(stage.compositionSurface().height(), 30);
    ASSERT_NE(stage.openLayerAt(0), nullptr);
    EXPECT_TRUE(stage.openLayerAt(0)->shown);
    EXPECT_EQ(stage.compositionSurface().pixel(39, 29), 0x070707u); // index 7 of the grey ramp
    host.setLayerViewport(stage.handle(), &stage);
    EXPECT_TRUE(host.destroyWindow("layers"));
    EXPECT_EQ(host.layerViewport(), nullptr); // let go with its window
}

// Bare pop-ups at the special positions: the whole screen, or at the mouse
// cursor with the rectangle's right and bottom as the size.
TEST_F(GameWindowsTest, PopupsAtTheScreenOrTheCursor) {
    FCOasys host(m_top.handle());
    auto* whole =
        dynamic_cast<FCPopupViewport*>(host.requestWindow(request(8, "whole", {-5, -5, 0, 0})));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->inner()->surface()->width(), platform::getSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(whole->inner()->surface()->height(), platform::getSystemMetrics(SM_CYSCREEN));
    auto* atCursor =
        dynamic_cast<FCPopupViewport*>(host.requestWindow(request(8, "cursor", {-2, -2, 50, 40})));
    ASSERT_NE(atCursor, nullptr);
    EXPECT_EQ(atCursor->inner()->surface()->width(), 50);
    EXPECT_EQ(atCursor->inner()->surface()->height(), 40);
    POINT cursor{};
    platform::getCursorPos(&cursor);
    RECT placed{};
    platform::getWindowRect(atCursor->handle(), &placed);
    EXPECT_EQ(placed.left, cursor.x);
    EXPECT_EQ(placed.top, cursor.y);
}

// Composed on this thread, painted by the host's window thread: shown at
// once with effect 1, only composed with effect 255 until the next repaint.
TEST_F(GameWindowsTest, ComposedPicturesReachTheWindow) {
    FCOasys host(m_top.handle());
    auto* window = host.requestWindow(request(14, "stage", {10, 10, 110, 90}, true));
    ASSERT_NE(window, nullptr);
    FCLayerViewport& stage = *static_cast<FCLayerViewport*>(window);
    EXPECT_EQ(seen(20, 20), 0x070707u);
    ASSERT_TRUE(stage.openLayer(3, 20, 20, 0, 0, 20, 20, 0, 0, 20, 20, 0, 0, -2, 16, -1,
                                FCLayerViewport::trueColourFlag));
    stage.layerAt(3)->surface.fill(0x0000FF, nullptr, nullptr); // red
    stage.showLayer(3, FCLayerViewport::effectAtOnce, -1);
    EXPECT_EQ(seen(15, 15), 0xFF0000u);
    EXPECT_EQ(seen(40, 40), 0x070707u);
    ASSERT_TRUE(stage.openLayer(4, 20, 20, 0, 0, 20, 20, 30, 30, 20, 20, 0, 0, -2, 16, -1,
                                FCLayerViewport::trueColourFlag));
    stage.layerAt(4)->surface.fill(0x00FF00, nullptr, nullptr); // green
    stage.showLayer(4, FCLayerViewport::effectComposeOnly, -1);
    EXPECT_EQ(stage.compositionSurface().pixel(35, 35), 0x00FF00u);
    EXPECT_EQ(seen(45, 45), 0x070707u);
    stage.invalidateLayer(-1, true);
    EXPECT_EQ(seen(45, 45), 0x00FF00u);
}

} // namespace
