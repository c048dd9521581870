// The OpenGL filters against the software scalers, drawn off-screen on Mesa.
#include "ScalingTestSupport.h"

#include "platform/display/gl/GlScalePrograms.h"
#include "platform/display/gl/GlTexture.h"
#include "platform/window/WindowFrame.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

using namespace scaletest;
using platform::ScaleFilter;

namespace {

// Every test draws into an off-screen drawable of this size, and drawn() returns the whole
// drawable, so each target rectangle plus its offset has to fit: 101x67 at (5,7) reaches 106x74 of
// the 160x120.
constexpr SIZE kDrawable{160, 120};

const char* filterName(ScaleFilter filter) {
    // The array is indexed by the enumerator's integer value, so its order has to follow
    // ScaleFilter's enumerators.
    static const char* names[] = {"nearest", "linear", "bilinear", "bicubic", "lanczos3"};
    return names[int(filter)];
}

// Sampling between the four texels around each pixel's centre, as a
// graphics card filters linearly.
Picture centredLinear(const Picture& source, int width, int height) {
    Picture out{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
    // Maps output index i to a source position measured from texel centres. For size 37 and scaled
    // 101, i=0 gives 0.5*37/101-0.5 ≈ -0.317, so base -1 and f ≈ 0.683. i=50 gives 18.5-0.5 =
    // 18.0, so base 18 and f 0.
    auto axis = [](int i, int size, int scaled, int& first, int& second, double& f) {
        const double centre = (i + 0.5) * size / scaled - 0.5;
        const int base = int(std::floor(centre));
        f = centre - base;
        // Both neighbours are clamped into the picture, so pixels at the edges repeat the edge
        // texel, as clamp-to-edge sampling does.
        first = std::clamp(base, 0, size - 1);
        second = std::clamp(base + 1, 0, size - 1);
    };
    for (int y = 0; y < height; ++y) {
        int y0, y1, x0, x1;
        double fy, fx;
        // The row's weights depend only on y, so they are worked out once per row.
        axis(y, source.height, height, y0, y1, fy);
        for (int x = 0; x < width; ++x) {
            axis(x, source.width, width, x0, x1, fx);
            std::uint32_t pixel = 0;
            // Only the three bytes at shifts 0, 8 and 16 are blended, so the top byte of every
            // output pixel stays zero.
            for (int shift = 0; shift < 24; shift += 8) {
                auto c = [&](int sx, int sy) { return double((source.at(sx, sy) >> shift) & 255); };
                const double top = c(x0, y0) * (1 - fx) + c(x1, y0) * fx;
                const double bottom = c(x0, y1) * (1 - fx) + c(x1, y1) * fx;
                pixel |= std::uint32_t(std::lround(top * (1 - fy) + bottom * fy)) << shift;
            }
            out.pixels[std::size_t(y) * width + x] = pixel;
        }
    }
    return out;
}

// For linear, the expected picture is the centred four-texel blend above; every other filter is
// compared with the software scaler.
Picture reference(const Picture& source, ScaleFilter filter, int width, int height) {
    return filter == ScaleFilter::linear ? centredLinear(source, width, height)
                                         : softwareScaled(source, filter, width, height);
}

class GlScaling : public GlTest {
protected:
    // makeContext can leave context empty; the programs are built and the renderer is printed only
    // when a context exists. The parameter selects the ES variant of the programs.
    void SetUp() override {
        makeContext(kDrawable.cx, kDrawable.cy);
        if (context) {
            programs = std::make_unique<platform::GlScalePrograms>(GetParam() == Api::es);
            std::cout << "OpenGL renderer: " << platform::GlContext::renderer() << " ("
                      << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << ")\n";
        }
    }

    // The picture drawn with filter into width x height at (x0, y0) of a
    // cleared drawable.
    Picture drawn(const Picture& source, ScaleFilter filter, int width, int height, int x0,
                  int y0) {
        // Clears to opaque black, so every pixel outside the target rectangle is zero in its
        // colour bytes. The outside check in the first test relies on that.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // A fresh texture the size of the source is made and filled completely on each call.
        platform::GlTexture texture(source.width, source.height);
        texture.upload(source.span(), RECT{0, 0, source.width, source.height});
        (*programs)[filter].draw(texture, RECT{x0, y0, x0 + width, y0 + height}, kDrawable);
        // The read comes after the swap and returns the whole drawable, not just the target
        // rectangle.
        context->swapBuffers();
        return Picture{kDrawable.cx, kDrawable.cy, context->readPixels()};
    }

    std::unique_ptr<platform::GlScalePrograms> programs;
};

} // namespace

TEST_P(GlScaling, EveryFilterMatchesItsSoftwareReferenceWithinTwo) {
    const Picture source = testPattern(37, 23);
    const ScaleFilter filters[] = {ScaleFilter::nearest, ScaleFilter::linear, ScaleFilter::bilinear,
                                   ScaleFilter::bicubic, ScaleFilter::lanczos3};
    // Enlarged by uneven factors, unscaled, and (for the filters of a fixed
    // number of taps) reduced.
    const SIZE sizes[] = {{101, 67}, {37, 23}, {20, 15}};
    for (ScaleFilter filter : filters) {
        for (const SIZE size : sizes) {
            const int width = size.cx, height = size.cy;
            // Only a narrower target is skipped for lanczos3: 20 < 37 skips, while 37x23 and
            // 101x67 are still checked.
            if (filter == ScaleFilter::lanczos3 && width < source.width) {
                continue; // the software scaler widens its window when reducing
            }
            SCOPED_TRACE(std::string(filterName(filter)) + " to " + std::to_string(width) + "x" +
                         std::to_string(height));
            const Picture gl = drawn(source, filter, width, height, 5, 7);
            // The reference is compared with the drawn picture at the same (5,7) offset the draw
            // used, allowing a difference of up to 2.
            EXPECT_LE(largestDifference(reference(source, filter, width, height), gl, 5, 7), 2);
            // (4,6) is the pixel diagonally above and left of the rectangle's corner. The mask
            // drops the top byte, which the clear set through its alpha of 1.
            EXPECT_EQ(gl.at(4, 6) & 0xFFFFFF, 0u) << "drawn outside its rectangle";
        }
    }
}

// The bilinear filter computes its positions in integers as the software
// scaler does, so it matches it exactly, also far from the origin.
TEST_P(GlScaling, BilinearIsExact) {
    const Picture source = testPattern(40, 30);
    // 153x113 at (3,2) reaches 156x115, inside the drawable. Unlike the first test, the difference
    // has to be exactly zero.
    const Picture gl = drawn(source, ScaleFilter::bilinear, 153, 113, 3, 2);
    EXPECT_EQ(largestDifference(softwareScaled(source, ScaleFilter::bilinear, 153, 113), gl, 3, 2),
              0);
}

// LUMIVEX_SAVE_PICTURES=folder keeps the pictures for a person to look at.
TEST_P(GlScaling, PicturesForALookWhenAskedFor) {
    // With the variable unset, the test is skipped rather than failed.
    const char* folder = std::getenv("LUMIVEX_SAVE_PICTURES");
    if (!folder) {
        GTEST_SKIP() << "LUMIVEX_SAVE_PICTURES names no folder";
    }
    const Picture source = testPattern(37, 23);
    for (ScaleFilter filter : {ScaleFilter::nearest, ScaleFilter::linear, ScaleFilter::bilinear,
                               ScaleFilter::bicubic, ScaleFilter::lanczos3}) {
        // The whole drawable is saved, including the black border around the 150x110 rectangle at
        // (5,5).
        const Picture gl = drawn(source, filter, 150, 110, 5, 5);
        platform::FrameImage image{gl.width, gl.height, gl.pixels};
        // Each file is named after the filter and the API, for example "bicubic-" followed by the
        // API's name and ".png". apiName is called in the same form the suite's name generator
        // uses.
        EXPECT_TRUE(image.savePng(std::string(folder) + "/" + filterName(filter) + "-" +
                                  apiName({GetParam(), 0}) + ".png"));
    }
}

// Every test runs once for each of the two APIs, and apiName names the instances.
INSTANTIATE_TEST_SUITE_P(Apis, GlScaling, testing::Values(Api::core, Api::es), apiName);
