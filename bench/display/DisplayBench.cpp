// The OpenGL frame presenter on a 1280 x 720 frame: one damaged rectangle
// of 200 x 50 (only it uploaded) beside the whole frame damaged, measured
// twice: the upload alone (the texture sub-image upload that the presenter
// makes for its damage, waited for) and the whole present (upload, drawing
// the frame, waiting for the drawing). Off-screen on whatever EGL gives
// (Mesa's llvmpipe without a graphics card). Each dirty run reports
// ratio_to_whole_frame: the mean wall time of its iterations over that of
// the whole-frame run before it.

#include "platform/display/gl/GlFramePresenter.h"
#include "platform/display/gl/GlOffscreenContext.h"
#include "platform/display/gl/GlTexture.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr RECT kWhole{0, 0, kWidth, kHeight};
constexpr RECT kDirty{540, 335, 740, 385};

double wholeFrameSeconds = 0;

struct Setup {
    std::unique_ptr<platform::GlOffscreenContext> context;
    std::vector<std::uint32_t> frame =
        std::vector<std::uint32_t>(std::size_t(kWidth) * kHeight, 0x336699);
    platform::ConstPixelSpan span() const { return {frame.data(), kWidth, kWidth, kHeight}; }
};

// Runs step once an iteration and returns the mean wall time; the last
// pixel of the damage changes every time, so nothing can be skipped.
double timed(benchmark::State& state, Setup& setup, const RECT& damage,
             const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        setup.frame[std::size_t(damage.bottom - 1) * kWidth + damage.right - 1] += 1;
        step();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetLabel(platform::GlContext::renderer());
    return spent.count() / double(state.iterations());
}

bool makeContext(benchmark::State& state, Setup& setup) {
    std::string why;
    setup.context = platform::GlOffscreenContext::create(kWidth, kHeight, false, &why);
    if (!setup.context) {
        state.SkipWithError(("no OpenGL context: " + why).c_str());
    }
    return bool(setup.context);
}

void report(benchmark::State& state, const RECT& damage, double seconds) {
    if (damage.right - damage.left == kWidth) {
        wholeFrameSeconds = seconds;
    } else if (wholeFrameSeconds > 0) {
        state.counters["ratio_to_whole_frame"] = seconds / wholeFrameSeconds;
    }
}

void BM_Upload(benchmark::State& state, RECT damage) {
    Setup setup;
    if (!makeContext(state, setup)) {
        return;
    }
    platform::GlTexture texture(kWidth, kHeight);
    report(state, damage, timed(state, setup, damage, [&] {
               texture.upload(setup.span(), damage);
               glFinish();
           }));
}

void BM_Present(benchmark::State& state, RECT damage) {
    Setup setup;
    if (!makeContext(state, setup)) {
        return;
    }
    platform::GlFramePresenter presenter(*setup.context, nullptr);
    presenter.present(setup.span(), {});
    const RECT damaged[] = {damage};
    report(state, damage,
           timed(state, setup, damage, [&] { presenter.present(setup.span(), damaged); }));
}

} // namespace

BENCHMARK_CAPTURE(BM_Upload, whole_frame, kWhole)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Upload, dirty_200x50, kDirty)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Present, whole_frame, kWhole)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Present, dirty_200x50, kDirty)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
