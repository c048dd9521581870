// The pixel operations on 1280 x 720 pictures, each beside memcpy of the
// same bytes and pixman's nearest operation, in one run. The ratios of our
// processor time to theirs are printed at the end (processor time, as the
// machine may be shared; with --benchmark_repetitions the medians).
#include "bench/RatioReporter.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/UxPixelKernels.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A fixed seed gives the same bytes on every run. Each byte is the low 8 bits of one draw.
void randomBytes(BYTE* bytes, std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = BYTE(random());
    }
}

// Owns the pixel buffer and the pixman image drawn over it, with rows of width x 4 bytes. It
// cannot be copied, since the image points into pixels and the destructor drops the image's
// reference.
struct PixmanImage {
    std::vector<std::uint32_t> pixels;
    pixman_image_t* image;
    PixmanImage(pixman_format_code_t format, int width, int height, unsigned seed)
        : pixels(std::size_t(width) * height) {
        randomBytes(reinterpret_cast<BYTE*>(pixels.data()), pixels.size() * 4, seed);
        // pixman draws into pixels without copying it, so pixels must outlive image. Member order
        // makes sure pixels is filled before this line runs.
        image = pixman_image_create_bits(format, width, height, pixels.data(), width * 4);
    }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
    ~PixmanImage() { pixman_image_unref(image); }
};

// Runs op once per iteration.
template <class Op> void measure(benchmark::State& state, Op op) {
    for (auto _ : state) {
        op();
        // ClobberMemory makes the target writes count as observed, so the compiler cannot drop the
        // operation.
        benchmark::ClobberMemory();
    }
}

// memcpy of the bytes an operation reads from its source.
void memcpyOf(benchmark::State& state, std::size_t bytes) {
    // Source and target are filled with different values, so the copy always changes the target.
    std::vector<BYTE> from(bytes, 1), to(bytes, 2);
    measure(state, [&] { std::memcpy(to.data(), from.data(), bytes); });
}

void pixmanComposite(benchmark::State& state, pixman_op_t op, const PixmanImage& source,
                     pixman_image_t* mask, const PixmanImage& target) {
    measure(state, [&] {
        // Composites the whole 1280 x 720 area, with source, mask and target all at the origin.
        pixman_image_composite32(op, source.image, mask, target.image, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
    });
}

void randomise(FCVSurface24& surface, unsigned seed) {
    // Fills the rows including any padding, stride x height bytes.
    randomBytes(surface.bits(), std::size_t(surface.stride()) * surface.height(), seed);
}

// 1280 x 720 = 921600 pixels.
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;

// ---- 32-bit copy
void Copy32_Ours(benchmark::State& state) {
    FCVSurface24 source(kWidth, kHeight), target(kWidth, kHeight);
    measure(state, [&] { source.copyTo(target, 0, 0, 0, 0, kWidth, kHeight); });
}
void Copy32_Memcpy(benchmark::State& state) {
    // 921600 x 4 = 3686400 bytes.
    memcpyOf(state, kPixels * 4);
}
void Copy32_PixmanSrc(benchmark::State& state) {
    PixmanImage source(PIXMAN_a8r8g8b8, kWidth, kHeight, 1);
    PixmanImage target(PIXMAN_a8r8g8b8, kWidth, kHeight, 2);
    pixmanComposite(state, PIXMAN_OP_SRC, source, nullptr, target);
}

// ---- 8-bit colour-key copy
void KeyCopy8_Ours(benchmark::State& state) {
    FCVSurface source(kWidth, kHeight), target(kWidth, kHeight);
    // The source gets random content; the target keeps whatever construction leaves in it.
    randomBytes(source.bits(), std::size_t(source.stride()) * kHeight, 3);
    measure(state, [&] { source.copyTo(target, 0, 0, 0, 0, kWidth, kHeight, 0); });
}
void KeyCopy8_Memcpy(benchmark::State& state) {
    // One byte per pixel, 921600 bytes.
    memcpyOf(state, kPixels);
}

// ---- 256-level alpha blend (the source's alpha plane, random opacities)
void AlphaBlend_Ours(benchmark::State& state) {
    FCVSurface24 source(kWidth, kHeight), target(kWidth, kHeight);
    randomise(source, 4);
    // The alpha plane is created before its bytes are randomised, and randomBytes writes exactly
    // kPixels bytes into it.
    source.createAlpha(0);
    randomBytes(source.alpha()->bits(), kPixels, 5);
    measure(state, [&] { source.blendTo(target, 0, 0, 0, 0, kWidth, kHeight, 16); });
}
void AlphaBlend_Memcpy(benchmark::State& state) {
    // Four colour bytes plus one alpha byte per pixel: 921600 x 5 = 4608000 bytes.
    memcpyOf(state, kPixels * 5);
}
void AlphaBlend_PixmanOver(benchmark::State& state) {
    PixmanImage source(PIXMAN_a8r8g8b8, kWidth, kHeight, 4);
    // The target is x8r8g8b8, so its alpha byte is ignored and OVER blends only the colour
    // channels.
    PixmanImage target(PIXMAN_x8r8g8b8, kWidth, kHeight, 6);
    pixmanComposite(state, PIXMAN_OP_OVER, source, nullptr, target);
}

// ---- 16-level constant opacity
void ConstantBlend_Ours(benchmark::State& state) {
    FCVSurface24 source(kWidth, kHeight), target(kWidth, kHeight);
    randomise(source, 7);
    measure(state, [&] { source.blendTo(target, 0, 0, 0, 0, kWidth, kHeight, 9); });
}
void ConstantBlend_Memcpy(benchmark::State& state) {
    memcpyOf(state, kPixels * 4);
}
void ConstantBlend_PixmanMaskedOver(benchmark::State& state) {
    PixmanImage source(PIXMAN_a8r8g8b8, kWidth, kHeight, 7);
    PixmanImage target(PIXMAN_x8r8g8b8, kWidth, kHeight, 8);
    // pixman colours hold 16-bit red, green, blue and alpha. Only alpha is set, so the solid mask
    // scales the source by a single constant opacity.
    pixman_color_t opacity = {0, 0, 0, 0x9000};
    pixman_image_t* mask = pixman_image_create_solid_fill(&opacity);
    pixmanComposite(state, PIXMAN_OP_OVER, source, mask, target);
    // The mask is released only after the benchmark loop has finished using it.
    pixman_image_unref(mask);
}

// ---- bilinear 640 x 360 -> 1280 x 720
void Bilinear_Ours(benchmark::State& state) {
    // The source is half size in each direction, 640 x 360.
    FCVSurface24 source(kWidth / 2, kHeight / 2), target(kWidth, kHeight);
    randomise(source, 9);
    measure(state, [&] {
        source.scaleBilinear(target, 0, 0, kWidth, kHeight, 0, 0, kWidth / 2, kHeight / 2);
    });
}
void Bilinear_Memcpy(benchmark::State& state) {
    memcpyOf(state, kPixels * 4);
}
void Bilinear_PixmanBilinear(benchmark::State& state) {
    PixmanImage source(PIXMAN_x8r8g8b8, kWidth / 2, kHeight / 2, 9);
    PixmanImage target(PIXMAN_x8r8g8b8, kWidth, kHeight, 10);
    pixman_transform_t half;
    // pixman transforms map target coordinates to source coordinates, so a scale of 0.5 makes the
    // 1280 x 720 target sample the 640 x 360 source.
    pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(source.image, &half);
    pixman_image_set_filter(source.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // PAD repeats the edge pixels, so the bilinear filter at the border samples real pixels
    // instead of the empty area outside the image.
    pixman_image_set_repeat(source.image, PIXMAN_REPEAT_PAD);
    pixmanComposite(state, PIXMAN_OP_SRC, source, nullptr, target);
}

// ---- Lanczos-3 640 x 360 -> 1280 x 720 (beside pixman's bilinear)
void Lanczos_Ours(benchmark::State& state) {
    FCVSurface24 source(kWidth / 2, kHeight / 2), target(kWidth, kHeight);
    randomise(source, 11);
    measure(state, [&] {
        source.scaleLanczos(target, 0, 0, kWidth, kHeight, 0, 0, kWidth / 2, kHeight / 2);
    });
}
void Lanczos_PixmanBilinear(benchmark::State& state) {
    // Runs the same pixman bilinear setup again under this name.
    Bilinear_PixmanBilinear(state);
}

BENCHMARK(Copy32_Ours);
BENCHMARK(Copy32_Memcpy);
BENCHMARK(Copy32_PixmanSrc);
BENCHMARK(KeyCopy8_Ours);
BENCHMARK(KeyCopy8_Memcpy);
BENCHMARK(AlphaBlend_Ours);
BENCHMARK(AlphaBlend_Memcpy);
BENCHMARK(AlphaBlend_PixmanOver);
BENCHMARK(ConstantBlend_Ours);
BENCHMARK(ConstantBlend_Memcpy);
BENCHMARK(ConstantBlend_PixmanMaskedOver);
BENCHMARK(Bilinear_Ours);
BENCHMARK(Bilinear_Memcpy);
BENCHMARK(Bilinear_PixmanBilinear);
BENCHMARK(Lanczos_Ours);
BENCHMARK(Lanczos_PixmanBilinear);


} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The reporter collects every result, so the ratios can be printed after all benchmarks have
    // run.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The label names the pixel kernels UxPixelKernels reports as active, so ratios from different
    // machines can be told apart.
    reporter.printRatios(std::string(" (kernels: ") + UxPixelKernels::active().name + ")");
    benchmark::Shutdown();
    return 0;
}
