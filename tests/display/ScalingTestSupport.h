// Helpers of the scaling tests: test pictures, an off-screen OpenGL
// context, the software references and a per-channel comparison.
#pragma once

#include "platform/display/SoftwareScaler.h"
#include "platform/display/gl/GlOffscreenContext.h"
#include "surface/UxLayerScaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace scaletest {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    platform::ConstPixelSpan span() const { return {pixels.data(), width, width, height}; }
    platform::PixelSpan target() { return {pixels.data(), width, width, height}; }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

inline std::uint32_t bgr(int r, int g, int b) {
    return std::uint32_t(b & 255) | std::uint32_t(g & 255) << 8 | std::uint32_t(r & 255) << 16;
}

// Smooth ramps in red and green, hard-edged squares in blue, a white
// diagonal: ringing, clamping and half-texel shifts all show in it. The
// fourth byte is filled with noise, which no path may show.
inline Picture testPattern(int width, int height) {
    Picture p{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool line = x == y || x == y + 1;
            const int blue = ((x / 4 + y / 4) & 1) ? 230 : 20;
            p.pixels[std::size_t(y) * width + x] =
                (line ? bgr(255, 255, 255) : bgr(x * 255 / width, y * 255 / height, blue)) |
                (std::uint32_t((x * 31 + y * 17) & 255) << 24);
        }
    }
    return p;
}

// The software scaler of the surfaces, as the class library supplies it.
inline Picture softwareScaled(const Picture& source, platform::ScaleFilter filter, int width,
                              int height) {
    Picture out{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
    UxLayerScaler().scale(filter, source.span(), width, height, out.target(), 0, 0);
    return out;
}

// The largest difference of one colour channel between a and the part of b
// at (x0, y0); the fourth byte is not compared.
inline int largestDifference(const Picture& a, const Picture& b, int x0 = 0, int y0 = 0) {
    int most = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::uint32_t p = a.at(x, y), q = b.at(x0 + x, y0 + y);
            for (int shift = 0; shift < 24; shift += 8) {
                most = std::max(most, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
            }
        }
    }
    return most;
}

// The kind of context a test draws with.
enum class Api { core, es };

inline std::string apiName(const testing::TestParamInfo<Api>& info) {
    return info.param == Api::core ? "GL33core" : "GLES30";
}

// Tests drawing with an off-screen context on Mesa: skipped when none can
// be made, except in CI, which must make one.
class GlTest : public testing::TestWithParam<Api> {
protected:
    void makeContext(int width, int height) {
        std::string why;
        context = platform::GlOffscreenContext::create(width, height, GetParam() == Api::es, &why);
        if (context) {
            return;
        }
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true") {
            FAIL() << "CI must make an OpenGL context: " << why;
        }
        GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    }

    std::unique_ptr<platform::GlOffscreenContext> context;
};

} // namespace scaletest
