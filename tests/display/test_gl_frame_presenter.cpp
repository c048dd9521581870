// The OpenGL frame presenter: damaged rectangles only, and the surface
// layers of child windows drawn over the frame, off-screen on Mesa.
#include "ScalingTestSupport.h"
#include "LayerWindows.h"

#include "platform/display/SurfaceLayer.h"
#include "platform/display/gl/GlFramePresenter.h"
#include "platform/window/WindowFrame.h"

using namespace scaletest;
using platform::ScaleFilter;

namespace {

class GlPresenter : public GlTest {
protected:
    void SetUp() override { makeContext(160, 120); }

    Picture screen() { return Picture{160, 120, context->readPixels()}; }
};

Picture filled(int width, int height, std::uint32_t colour) {
    return Picture{width, height, std::vector<std::uint32_t>(std::size_t(width) * height, colour)};
}

} // namespace

TEST_P(GlPresenter, UploadsOnlyTheDamagedRectangles) {
    platform::GlFramePresenter presenter(*context, nullptr);
    Picture frame = filled(160, 120, bgr(0, 0, 255));
    presenter.present(frame.span(), {}); // the first present uploads the whole frame
    EXPECT_EQ(screen().at(80, 60), bgr(0, 0, 255));

    const RECT damaged{10, 20, 30, 25};
    frame.pixels[22 * 160 + 15] = bgr(255, 0, 0);  // inside the damage
    frame.pixels[100 * 160 + 90] = bgr(0, 255, 0); // outside: not uploaded
    const RECT damage[] = {damaged};
    presenter.present(frame.span(), damage);
    const Picture shown = screen();
    EXPECT_EQ(shown.at(15, 22), bgr(255, 0, 0));
    EXPECT_EQ(shown.at(90, 100), bgr(0, 0, 255));

    // A frame of another size is uploaded whole and stretched over the drawable.
    presenter.present(filled(80, 60, bgr(9, 99, 199)).span(), {});
    EXPECT_EQ(largestDifference(filled(160, 120, bgr(9, 99, 199)), screen()), 0);
}

TEST_P(GlPresenter, DrawsTheLayersOfChildWindowsOverTheFrame) {
    LayerWindows windows;
    const RECT child = LayerWindows::kChild;
    Picture picture = testPattern(37, 23);
    auto layer = platform::SurfaceLayer::bind(windows.child, 37, 23, ScaleFilter::bicubic);
    layer->upload(RECT{0, 0, 37, 23}, picture.pixels.data(), 37);
    platform::GlFramePresenter presenter(*context, windows.top);
    const Picture frame = filled(160, 120, bgr(1, 2, 3));
    presenter.present(frame.span(), {});
    EXPECT_TRUE(layer->drawnByGpu());
    const int width = child.right - child.left, height = child.bottom - child.top;
    EXPECT_LE(largestDifference(softwareScaled(picture, ScaleFilter::bicubic, width, height),
                                screen(), child.left, child.top),
              2);
    EXPECT_EQ(screen().at(child.left - 1, child.top), bgr(1, 2, 3));

    // A changed rectangle reaches the screen at the next present.
    picture.pixels[5 * 37 + 7] = bgr(255, 255, 0);
    layer->upload(RECT{7, 5, 8, 6}, &picture.pixels[5 * 37 + 7], 37);
    layer->show();
    presenter.present(frame.span(), {});
    EXPECT_LE(largestDifference(softwareScaled(picture, ScaleFilter::bicubic, width, height),
                                screen(), child.left, child.top),
              2);
}

INSTANTIATE_TEST_SUITE_P(Apis, GlPresenter, testing::Values(Api::core, Api::es), apiName);
