// One layer: placement, links to other layers of its viewport (cycles
// included), the colour key, dirty marks from changed pixels, and its
// picture holder's kinds, scaling and failures.
#include "compose/FCAnimationSurfaceContainer.h"
#include "compose/FCLayerViewport.h"
#include "foundation/FCFile.h"
#include "platform/files/Path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int W = 64;
constexpr int H = 48;

class LayerTest : public ::testing::Test {
protected:
    FCLayerSurface& open(int index, int x, int y, int w, int h) {
        EXPECT_TRUE(m_view.openLayer(index, w, h, 0, 0, w, h, x, y, w, h, 0, 0, -2, 16, -1, 0));
        return *m_view.layerAt(index);
    }

    FCLayerViewport m_view{nullptr, 0, 0, W, H};
};

TEST_F(LayerTest, PlaceWithoutSizeMovesLayerAndSourceOnly) {
    FCLayerSurface& layer = open(3, 5, 6, 10, 12);
    layer.place(20, 21, 0, 0, 2, 3);
    EXPECT_EQ(layer.destRect, FCRect(20, 21, 30, 33));
    EXPECT_EQ(layer.srcRect, FCRect(2, 3, 12, 15));
    // A size that is not positive keeps that side's size.
    layer.place(20, 21, -4, 5, 0, 0);
    EXPECT_EQ(layer.destRect, FCRect(20, 21, 30, 26));
    EXPECT_EQ(layer.srcRect, FCRect(0, 0, 10, 5));
}

TEST_F(LayerTest, BoundsDropClosedChildrenAndStopAtCycles) {
    FCLayerSurface& parent = open(1, 0, 0, 10, 10);
    FCLayerSurface& child = open(2, 30, 30, 5, 5);
    parent.linkChild(2, 1);
    EXPECT_EQ(child.parentIndex, 1);
    EXPECT_EQ(parent.bounds(FCLayerSurface::wholeArea, 0xFFFF), FCRect(0, 0, 35, 35));
    // A child whose link bits miss the mask is not visited.
    EXPECT_EQ(parent.bounds(FCLayerSurface::wholeArea, 2), FCRect(0, 0, 10, 10));
    // Linked both ways: each layer counts once.
    child.linkChild(1, 1);
    EXPECT_EQ(child.bounds(FCLayerSurface::wholeArea, 0xFFFF), FCRect(0, 0, 35, 35));
    EXPECT_EQ(parent.bounds(FCLayerSurface::sourceOnly, 0xFFFF), parent.srcRect);
    // A child closed without telling its parent drops out on the next walk.
    open(3, 50, 40, 4, 4);
    parent.children[3] = 1;
    EXPECT_EQ(parent.bounds(FCLayerSurface::wholeArea, 0xFFFF), FCRect(0, 0, 54, 44));
    m_view.closeLayer(3, false);
    EXPECT_EQ(parent.bounds(FCLayerSurface::wholeArea, 0xFFFF), FCRect(0, 0, 35, 35));
    EXPECT_EQ(parent.children.count(3), 0u);
}

TEST_F(LayerTest, AlphaFollowsLinksOnceEvenInACycle) {
    FCLayerSurface& a = open(1, 0, 0, 4, 4);
    FCLayerSurface& b = open(2, 0, 0, 4, 4);
    FCLayerSurface& c = open(3, 0, 0, 4, 4);
    a.linkChild(2, FCLayerSurface::followsAlpha);
    b.linkChild(1, FCLayerSurface::followsAlpha);
    a.linkChild(3, 1); // does not follow
    a.setAlpha(9);
    EXPECT_EQ(a.alpha, 9);
    EXPECT_EQ(b.alpha, 9);
    EXPECT_EQ(c.alpha, 16);
    // Locked to zero: the lock's layer and its followers get 0.
    b.flags |= FCLayerSurface::alphaLockedToZero;
    b.setAlpha(12);
    EXPECT_EQ(b.alpha, 0);
    EXPECT_EQ(a.alpha, 0);
}

TEST_F(LayerTest, TopLeftKeyIsResolvedAgainFromANewPicture) {
    ASSERT_TRUE(m_view.openLayer(4, 8, 8, 0, 0, 8, 8, 0, 0, 8, 8, 0, 0, -1, 16, -1, 0));
    FCLayerSurface& layer = *m_view.layerAt(4);
    EXPECT_EQ(layer.colorKey, 0); // resolved at opening: a new surface is index 0
    layer.colorKey = -1;
    layer.surface.indexedSurface()->fill(7);
    EXPECT_EQ(layer.effectiveKey(false), 7);
    EXPECT_EQ(layer.effectiveKey(true), -1);
}

TEST_F(LayerTest, ChangedPixelsMarkTheirScreenAreaWhileShown) {
    FCLayerSurface& layer = open(5, 10, 10, 20, 20);
    layer.place(10, 10, 20, 20, 2, 2);
    const FCRect changed(0, 0, 5, 5);
    layer.surface.indexedSurface()->changed(&changed);
    EXPECT_TRUE(m_view.dirtySet().isEmpty()); // hidden: nothing
    layer.shown = 1;
    layer.surface.indexedSurface()->changed(&changed);
    // Surface (0..5) is layer (0..5), shown from source 2 at 10: 8..13, cut
    // to the layer's rectangle.
    EXPECT_EQ(m_view.dirtySet().boundingBox(), FCRect(10, 10, 13, 13));
    m_view.dirtySet().clear();
    layer.surface.indexedSurface()->changed(nullptr);
    EXPECT_EQ(m_view.dirtySet().boundingBox(), FCRect(10, 10, 30, 30));
}

// Surfaces drawing into layer pictures tell the layer, which marks the
// screen area it shows them in.
TEST_F(LayerTest, DrawingIntoALayerPictureMarksItsScreenArea) {
    ASSERT_TRUE(m_view.openLayer(8, 16, 16, 0, 0, 16, 16, 20, 10, 16, 16, 0, 0, -2, 16, -1,
                                 FCLayerViewport::trueColourFlag));
    FCLayerSurface& layer = *m_view.layerAt(8);
    layer.shown = 1;
    FCVSurface tiles(2, 2, 0);
    tiles.setColor(1, 255, 0, 0);
    tiles.row(0)[1] = 1;
    const FCRect area(4, 4, 9, 8);
    tiles.tile(layer.surface, &area, false);
    EXPECT_EQ(layer.surface.pixel(5, 4), 0x0000FF);
    EXPECT_EQ(layer.surface.pixel(4, 4), 0);
    EXPECT_EQ(layer.surface.pixel(9, 4), 0); // outside the area
    EXPECT_EQ(m_view.dirtySet().boundingBox(), FCRect(24, 14, 29, 18));
    m_view.dirtySet().clear();
    // Twice the size: the red column lands on 14 and 15.
    EXPECT_TRUE(tiles.drawTo(layer.surface, 12, 12, 4, 4, 0, 0, 2, 2, 1));
    EXPECT_EQ(layer.surface.pixel(15, 13), 0x0000FF);
    EXPECT_EQ(layer.surface.pixel(13, 13), 0);
    EXPECT_EQ(layer.surface.pixel(15, 14), 0);
    EXPECT_EQ(m_view.dirtySet().boundingBox(), FCRect(32, 22, 36, 26));
}

TEST_F(LayerTest, LinkMessagesAndAttachOnce) {
    FCLayerSurface& layer = open(6, 0, 0, 4, 4);
    EXPECT_EQ(layer.attach(&m_view, 6, 0, 0, 0, 4, 4, 0, 0), 0);
    EXPECT_EQ(layer.linkMessage(2, 9), 0);
    EXPECT_EQ(layer.parentIndex, 9);
    layer.linkMessage(4, 8);
    EXPECT_EQ(layer.parentIndex, 9);
    layer.linkMessage(4, 9);
    EXPECT_EQ(layer.parentIndex, -1);
    EXPECT_EQ(layer.linkMessage(7, 0), 2);
    EXPECT_EQ(m_view.layerNotify(200, 2, 0), 1);
}

// An allocation that fails leaves the slot closed and the holder empty.
TEST_F(LayerTest, OpeningFailsWholeWhenThePictureCannotBeMade) {
    EXPECT_FALSE(m_view.openLayer(7, 30000, 30000, 0, 0, 30000, 30000, 0, 0, 30000, 30000, 0, 0, -2,
                                  16, -1, FCLayerViewport::trueColourFlag));
    EXPECT_EQ(m_view.openLayerAt(7), nullptr);
    FCLayerSurface& layer = *m_view.layerAt(7);
    EXPECT_EQ(layer.viewport, nullptr);
    EXPECT_EQ(layer.surface.kind(), 0);
    EXPECT_EQ(layer.index, -1);
    // Just inside what a picture may be, opening works.
    EXPECT_TRUE(m_view.openLayer(7, 4000, 4000, 0, 0, 4000, 4000, 0, 0, 64, 48, 0, 0, -2, 16, -1,
                                 FCLayerViewport::trueColourFlag));
    EXPECT_NE(m_view.openLayerAt(7), nullptr);
}

TEST(LayerSurfaceTest, KindsOutsideOneAndTwoAnswerKindMinusTwo) {
    UxLayerSurface holder;
    EXPECT_EQ(holder.create(5, 4, 4, nullptr), 3);
    EXPECT_EQ(holder.kind(), 0);
    EXPECT_EQ(holder.width(), 0);
    EXPECT_EQ(holder.fill(1, nullptr, nullptr), -2);
    EXPECT_EQ(holder.create(1, 4, 4, nullptr), 0);
    holder.indexedSurface()->setColor(3, 1, 2, 3);
    // Resizing an 8-bit picture keeps its colour table.
    EXPECT_EQ(holder.create(1, 8, 2, nullptr), 0);
    EXPECT_EQ(holder.width(), 8);
    EXPECT_EQ(holder.indexedSurface()->colors()[3].rgbBlue, 3);
    EXPECT_EQ(holder.create(2, 3, 3, nullptr), 0);
    EXPECT_NE(holder.trueColourSurface(), nullptr);
}

TEST(LayerSurfaceTest, MaskedFillAndCopiesBetweenKinds) {
    UxLayerSurface holder;
    holder.create(2, 4, 4, nullptr);
    holder.fill(0x0000FF, nullptr, nullptr);
    FCVSurface mask(2, 2, 0);
    mask.row(1)[1] = 1;
    const FCRect at(1, 1, 4, 4);
    holder.fill(0x00FF00, &at, &mask);
    EXPECT_EQ(holder.pixel(2, 2), 0x00FF00);
    EXPECT_EQ(holder.pixel(1, 1), 0x0000FF);
    UxLayerSurface copy;
    EXPECT_EQ(copy.assign(holder), 0);
    EXPECT_EQ(copy.pixel(2, 2), 0x00FF00);
    // Scaled copies: an empty rectangle on either side draws nothing.
    UxLayerSurface big;
    big.create(2, 8, 8, nullptr);
    EXPECT_FALSE(holder.stretchTo(big, FCRect(0, 0, 0, 8), FCRect(0, 0, 4, 4), 3));
    EXPECT_FALSE(holder.stretchTo(big, FCRect(0, 0, 8, 8), FCRect(2, 2, 2, 4), 3));
    EXPECT_TRUE(holder.stretchTo(big, FCRect(0, 0, 8, 8), FCRect(0, 0, 4, 4), 3));
    EXPECT_EQ(big.pixel(5, 5), 0x00FF00);
}

TEST(LayerSurfaceTest, ContainerKeepsStateAndPictureInAFile) {
    const auto path = std::filesystem::temp_directory_path() / "lumivex-container.bin";
    FCAnimationSurfaceContainer saved;
    saved.state = 42;
    saved.surface.create(1, 3, 2, nullptr);
    saved.surface.indexedSurface()->fill(9);
    {
        FCFile file;
        ASSERT_EQ(0, file.open(platform::toWindowsPath(path.string()).c_str(), CREATE_ALWAYS,
                               GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL, true));
        saved.write(file);
    }
    FCAnimationSurfaceContainer loaded;
    loaded.surface.create(1, 1, 1, nullptr);
    {
        FCFile file;
        ASSERT_EQ(0, file.open(platform::toWindowsPath(path.string()).c_str(), OPEN_EXISTING,
                               GENERIC_READ, 0, FILE_ATTRIBUTE_NORMAL, true));
        ASSERT_TRUE(loaded.read(file));
    }
    EXPECT_EQ(loaded.state, 42);
    EXPECT_EQ(loaded.surface.width(), 3);
    EXPECT_EQ(loaded.surface.pixel(2, 1), 9);
    std::filesystem::remove(path);
}

} // namespace
