// Surface layers scaled in software into their window's frame (headless).
#include "ScalingTestSupport.h"
#include "LayerWindows.h"

#include "platform/display/SurfaceLayer.h"
#include "platform/window/WindowFrame.h"

#include <thread>

using namespace scaletest;
using platform::ScaleFilter;
using platform::SurfaceLayer;

namespace {

// The references are scaled to 101x67 and compared with the whole captured window, so these have
// to equal the child window's size.
constexpr int kWidth = 101;
constexpr int kHeight = 67;

class SoftwareLayer : public testing::TestWithParam<ScaleFilter> {
protected:
    // Each filter test installs UxLayerScaler as the software scaler, and TearDown removes it.
    // Tests outside this fixture start without one unless they install it themselves.
    void SetUp() override { platform::setSoftwareScaler(std::make_shared<UxLayerScaler>()); }
    void TearDown() override { platform::setSoftwareScaler(nullptr); }

    // Captures the child window as the test sees it after show().
    Picture shown() const {
        const platform::FrameImage image = platform::captureWindow(windows.child);
        return Picture{image.width, image.height, image.pixels};
    }

    LayerWindows windows;
};

void uploadAll(SurfaceLayer& layer, const Picture& picture) {
    // The whole picture is uploaded in one call, with a row stride of picture.width pixels.
    layer.upload(RECT{0, 0, picture.width, picture.height}, picture.pixels.data(), picture.width);
}

} // namespace

TEST_P(SoftwareLayer, ShowsThePictureScaledToItsWindow) {
    const Picture picture = testPattern(37, 23);
    auto layer = SurfaceLayer::bind(windows.child, 37, 23, GetParam());
    uploadAll(*layer, picture);
    layer->show();
    // The window has to match the software scaler's output exactly, not within a tolerance.
    EXPECT_EQ(largestDifference(softwareScaled(picture, GetParam(), kWidth, kHeight), shown()), 0);
}

// Only the part of the window that a changed rectangle reaches is scaled
// again, and it joins the rest without a seam.
TEST_P(SoftwareLayer, AChangedRectangleIsRedrawnWithoutSeams) {
    Picture picture = testPattern(37, 23);
    auto layer = SurfaceLayer::bind(windows.child, 37, 23, GetParam());
    uploadAll(*layer, picture);
    layer->show();
    // The loops treat right and bottom as exclusive, so this changes columns 11 to 16 and rows 6
    // to 9, 24 pixels in all.
    const RECT changed{11, 6, 17, 10};
    for (LONG y = changed.top; y < changed.bottom; ++y) {
        for (LONG x = changed.left; x < changed.right; ++x) {
            picture.pixels[std::size_t(y) * picture.width + x] = bgr(250, 10, 128);
        }
    }
    // The pointer is the first changed pixel, and the stride is the full picture width, so the
    // layer reads each changed row out of the whole picture.
    layer->upload(changed, &picture.pixels[std::size_t(changed.top) * picture.width + changed.left],
                  picture.width);
    layer->show();
    // The comparison is with a fresh scale of the whole changed picture, so any seam between the
    // rescaled part and the old part shows up as a difference.
    EXPECT_EQ(largestDifference(softwareScaled(picture, GetParam(), kWidth, kHeight), shown()), 0);
}

INSTANTIATE_TEST_SUITE_P(Filters, SoftwareLayer,
                         testing::Values(ScaleFilter::nearest, ScaleFilter::linear,
                                         ScaleFilter::bilinear, ScaleFilter::bicubic,
                                         ScaleFilter::lanczos3));

TEST(SurfaceLayer, UploadsFromManyThreadsAllArrive) {
    platform::setSoftwareScaler(std::make_shared<UxLayerScaler>());
    LayerWindows windows;
    const Picture picture = testPattern(40, 32);
    auto layer = SurfaceLayer::bind(windows.child, 40, 32, ScaleFilter::bilinear);
    std::vector<std::thread> threads;
    // Four threads share one layer. Band b uploads rows 8b to 8b+7 one row at a time, so together
    // they cover all 32 rows.
    for (int band = 0; band < 4; ++band) {
        // band is copied into each thread, and everything else is captured by reference. The
        // threads are joined before show() reads the layer.
        threads.emplace_back([&, band] {
            for (int y = band * 8; y < band * 8 + 8; ++y) {
                layer->upload(RECT{0, y, 40, y + 1}, &picture.pixels[std::size_t(y) * 40], 40);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    layer->show();
    const platform::FrameImage image = platform::captureWindow(windows.child);
    EXPECT_EQ(largestDifference(softwareScaled(picture, ScaleFilter::bilinear, kWidth, kHeight),
                                Picture{image.width, image.height, image.pixels}),
              0);
    // The scaler installed at the start is removed here so that later tests start without one.
    platform::setSoftwareScaler(nullptr);
}

// Rectangles reaching outside the picture keep their inside part; the
// picture's last pixel is still taken.
TEST(SurfaceLayer, UploadsAreClippedToThePicture) {
    LayerWindows windows;
    auto layer = SurfaceLayer::bind(windows.child, 4, 3, ScaleFilter::nearest);
    const std::vector<std::uint32_t> white(6 * 5, 0xFFFFFF);
    // The rectangle is clipped to columns 2–3 and rows 1–2 of the 4x3 picture. The source stride
    // of 6 pixels is used to reach each row's data.
    layer->upload(RECT{2, 1, 8, 6}, white.data(), 6);
    // A rectangle wholly outside the picture changes nothing.
    layer->upload(RECT{-9, -9, -1, -1}, white.data(), 6);
    // This one starts at column 4, just past the last column, 3, so it has to leave every pixel as
    // it was; the check below expects that.
    layer->upload(RECT{4, 0, 9, 3}, white.data(), 6);
    layer->takeChanges(SIZE{4, 3}, [](const platform::ConstPixelSpan& picture, const RECT&,
                                      ScaleFilter) {
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // White only where the first upload reached (x ≥ 2, y ≥ 1); every other pixel has
                // to still be zero.
                EXPECT_EQ(picture.row(y)[x], x >= 2 && y >= 1 ? 0xFFFFFFu : 0u) << x << "," << y;
            }
        }
    });
}

// Without the class library's scalers the platform scales to the nearest pixel.
TEST(SurfaceLayer, WithoutASuppliedScalerThePictureIsScaledToTheNearestPixel) {
    LayerWindows windows;
    const Picture picture = testPattern(37, 23);
    // No scaler is installed, so although lanczos3 is requested, the expected picture is the
    // nearest-pixel scale.
    auto layer = SurfaceLayer::bind(windows.child, 37, 23, ScaleFilter::lanczos3);
    uploadAll(*layer, picture);
    layer->show();
    const platform::FrameImage image = platform::captureWindow(windows.child);
    EXPECT_EQ(largestDifference(softwareScaled(picture, ScaleFilter::nearest, kWidth, kHeight),
                                Picture{image.width, image.height, image.pixels}),
              0);
}
