// The compositor on a 1280 x 720 picture beside pixman, in one run: eight
// visible layers (opaque, keyed, level 8 and alpha-plane, two of each) against
// eight pixman OVER passes; the same under an opaque full-screen top layer
// against one layer; and the dirty set taking 1,000 small rectangles against
// pixman's region union. The ratios of our processor time to the peer's are
// printed at the end.
#include "bench/RatioReporter.h"
#include "compose/FCLayerViewport.h"
#include "surface/FCVSurface24.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The viewport, every layer and each pixman image share this size, so each side's work per layer
// covers 1280 x 720 = 921,600 pixels.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const FCRect kScreen(0, 0, kWidth, kHeight);

// Each row is written as 32-bit words masked to the low 24 bits, so the top byte is always zero. A
// fixed seed gives the same picture on every run.
void randomise(FCVSurface24& surface, unsigned seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < surface.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(surface.row(y));
        for (int x = 0; x < surface.width(); ++x) {
            row[x] = random() & 0xFFFFFF;
        }
    }
}

// Slot i of the eight: kinds by i % 4, each a full-screen picture.
void openEight(FCLayerViewport& view) {
    for (int i = 0; i < 8; ++i) {
        const int kind = i % 4;
        const bool indexed = kind == 1;
        view.openLayer(i, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0,
                       indexed ? 0 : -2, kind == 2 ? 8 : 16, -1,
                       indexed ? 0 : FCLayerViewport::trueColourFlag);
        FCLayerSurface& layer = *view.layerAt(i);
        if (indexed) {
            std::mt19937 random{unsigned(i)};
            UxLayerVSurface8& pixels = *layer.surface.indexedSurface();
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    pixels.row(y)[x] = BYTE(random() % 8); // one in eight keyed
                }
            }
        } else {
            randomise(*layer.surface.trueColourSurface(), unsigned(i));
        }
        if (kind == 3) {
            FCVSurface24& pixels = *layer.surface.trueColourSurface();
            // Kind 3 gets an alpha plane on top of its colour pixels. Seeding with i + 100 keeps
            // the alpha stream apart from the colour stream seeded with i.
            pixels.createAlpha(0);
            std::mt19937 random(unsigned(i) + 100);
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    pixels.alpha()->row(y)[x] = BYTE(random());
                }
            }
        }
        layer.shown = 1;
    }
}

void composeWhole(benchmark::State& state, FCLayerViewport& view) {
    for (auto _ : state) {
        // Invalidating the whole screen on each iteration makes the viewport recompose all of it.
        // ClobberMemory keeps the writes from being dropped as unused.
        view.invalidate(kScreen, false);
        benchmark::ClobberMemory();
    }
}

void Compose8_Ours(benchmark::State& state) {
    FCLayerViewport view(nullptr, 0, 0, kWidth, kHeight);
    openEight(view);
    composeWhole(state, view);
}

// The pixel vector is declared first, so it is built before pixman_image_create_bits wraps its
// memory. The destructor body unrefs the image before the vector is freed. Copying is deleted
// because two copies would unref the same image twice.
struct PixmanImage {
    std::vector<std::uint32_t> pixels;
    pixman_image_t* image;
    PixmanImage(unsigned seed) : pixels(std::size_t(kWidth) * kHeight) {
        std::mt19937 random(seed);
        for (auto& pixel : pixels) {
            pixel = random();
        }
        image =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
    }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
    ~PixmanImage() { pixman_image_unref(image); }
};

void overPasses(benchmark::State& state, int passes) {
    PixmanImage target(99);
    // PixmanImage has neither copy nor move, so the vector holds pointers to the images.
    std::vector<std::unique_ptr<PixmanImage>> sources;
    for (int i = 0; i < passes; ++i) {
        sources.push_back(std::make_unique<PixmanImage>(unsigned(i)));
    }
    // Every pass blends a full-screen source over the same target. The target is never reset, so
    // its contents keep accumulating across iterations.
    for (auto _ : state) {
        for (const auto& source : sources) {
            pixman_image_composite32(PIXMAN_OP_OVER, source->image, nullptr, target.image, 0, 0, 0,
                                     0, 0, 0, kWidth, kHeight);
        }
        benchmark::ClobberMemory();
    }
}

void Compose8_PixmanOver8(benchmark::State& state) {
    overPasses(state, 8);
}

// The eight under an opaque full-screen ninth: only the ninth is drawn.
void Occluded_Ours(benchmark::State& state) {
    FCLayerViewport view(nullptr, 0, 0, kWidth, kHeight);
    openEight(view);
    view.openLayer(100, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, -2, 16,
                   50, FCLayerViewport::trueColourFlag);
    randomise(*view.layerAt(100)->surface.trueColourSurface(), 7);
    view.layerAt(100)->shown = 1;
    composeWhole(state, view);
}

// This is the baseline for Occluded_Ours: the same seed-7 picture as a single layer, so the ratio
// between the two shows what the eight hidden layers still cost.
void Occluded_OneLayer(benchmark::State& state) {
    FCLayerViewport view(nullptr, 0, 0, kWidth, kHeight);
    view.openLayer(0, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, -2, 16,
                   -1, FCLayerViewport::trueColourFlag);
    randomise(*view.layerAt(0)->surface.trueColourSurface(), 7);
    view.layerAt(0)->shown = 1;
    composeWhole(state, view);
}

// 1,000 rectangles of 4 to 19 pixels scattered over the screen.
std::vector<FCRect> smallRects() {
    std::mt19937 random(5);
    std::vector<FCRect> rects;
    for (int i = 0; i < 1000; ++i) {
        // x stays below 1260 and the width below 20, so right is at most 1259 + 19 = 1278, inside
        // 1280. In the same way, bottom is at most 699 + 19 = 718, inside 720.
        const int x = int(random() % (kWidth - 20));
        const int y = int(random() % (kHeight - 20));
        rects.emplace_back(x, y, x + 4 + int(random() % 16), y + 4 + int(random() % 16));
    }
    return rects;
}

void RectSet_Ours(benchmark::State& state) {
    const std::vector<FCRect> rects = smallRects();
    FCRectSet set;
    // The limit is set once. clear at the end of each iteration empties the set, so every pass
    // adds the same 1,000 rectangles to an empty set.
    set.setLimit(kScreen);
    for (auto _ : state) {
        for (const FCRect& rect : rects) {
            set.add(rect);
        }
        benchmark::DoNotOptimize(set.count());
        set.clear();
    }
}

void RectSet_PixmanUnion(benchmark::State& state) {
    const std::vector<FCRect> rects = smallRects();
    for (auto _ : state) {
        pixman_region32_t region;
        pixman_region32_init(&region);
        for (const FCRect& rect : rects) {
            pixman_region32_union_rect(&region, &region, rect.left, rect.top,
                                       unsigned(rect.width()), unsigned(rect.height()));
        }
        benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
        pixman_region32_fini(&region);
    }
}

// RatioReporter splits each name at its first underscore and divides the _Ours time by every other
// member of its group. Compose8_Ours is divided by Compose8_PixmanOver8, and RectSet_Ours by
// RectSet_PixmanUnion. A new group therefore needs an underscore-free prefix and an _Ours member.
BENCHMARK(Compose8_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Compose8_PixmanOver8)->Unit(benchmark::kMillisecond);
BENCHMARK(Occluded_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Occluded_OneLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(RectSet_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(RectSet_PixmanUnion)->Unit(benchmark::kMicrosecond);


} // namespace

// main is written out instead of using BENCHMARK_MAIN, so the reporter, which has collected every
// run's time, can print the ratios once all benchmarks have finished.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
