// Decoding one 1280x720 picture: the engine's classic LZSS, its second codec,
// MCG and CG files, beside zlib inflating the same pixels and libpng decoding
// the same picture as PNG. Each engine benchmark reports its time as a share
// of libpng's (ratio_to_libpng, fastest runs compared, processor time of the
// thread); the goal is at most 0.33.
#include "surface/FCDib.h"
#include "surface/image/FCCompress.h"
#include "surface/image/FCMcg.h"
#include "surface/image/UxCgReader.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
constexpr int width = 1280;
constexpr int height = 720;

// Processor time of this thread: other work on the machine does not count.
double threadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A game picture: a sky gradient, flat shapes with hard edges, a band of fine
// pattern and a dithered area.
FCDib makePicture() {
    FCDib dib;
    dib.create(width, height, 24);
    std::mt19937 random(1);
    for (int y = 0; y < height; ++y) {
        BYTE* row = dib.row(y);
        for (int x = 0; x < width; ++x) {
            BYTE b = BYTE(255 - y / 4);
            BYTE g = BYTE(120 + y / 8);
            BYTE r = BYTE(60 + x / 16);
            int dx = x - 640, dy = y - 400;
            if (dx * dx + dy * dy < 200 * 200) {
                b = 40;
                g = 90;
                r = 200;
            }
            if (y > 560 && y < 640 && ((x / 3 + y / 2) % 5 == 0))
                b = g = r = 250;
            if (x < 300 && y > 100 && y < 300)
                r = BYTE(r + random() % 8);
            row[3 * x] = b;
            row[3 * x + 1] = g;
            row[3 * x + 2] = r;
        }
    }
    return dib;
}

struct Fixture {
    FCDib picture = makePicture();
    int pixelSize = picture.stride() * height;
    Bytes classic = pack(0);
    Bytes second = pack(3);
    Bytes mcg = FCMcg::encode(picture);
    Bytes cg = UxCgReader::encode(picture, nullptr, 8, 20261212, false);
    Bytes deflated = deflate();
    Bytes png = encodePng();
    double libpngSeconds = timeLibpng();

    Bytes pack(int method) const {
        Bytes out(FCCompress::encodeBound(pixelSize));
        out.resize(
            FCCompress().encode(out.data(), int(out.size()), picture.bits(), pixelSize, method));
        return out;
    }
    Bytes deflate() const {
        uLongf size = compressBound(pixelSize);
        Bytes out(size);
        compress2(out.data(), &size, picture.bits(), pixelSize, 6);
        out.resize(size);
        return out;
    }
    Bytes encodePng() const {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = PNG_FORMAT_BGR;
        png_alloc_size_t size = 0;
        png_image_write_get_memory_size(image, size, 0, picture.bits(), -picture.stride(), nullptr);
        Bytes out(size);
        png_image_write_to_memory(&image, out.data(), &size, 0, picture.bits(), -picture.stride(),
                                  nullptr);
        out.resize(size);
        return out;
    }
    // The fastest of a few runs: other work on the machine only slows runs down.
    double timeLibpng() const {
        Bytes target(pixelSize);
        double best = 1e9;
        for (int i = 0; i < 20; ++i) {
            double start = threadSeconds();
            decodePng(target.data());
            best = std::min(best, threadSeconds() - start);
        }
        return best;
    }
    bool decodePng(BYTE* target) const {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
            return false;
        image.format = PNG_FORMAT_BGR;
        bool done = png_image_finish_read(&image, nullptr, target, -picture.stride(), nullptr);
        return done;
    }
};

const Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// Runs the decoder and reports its time per picture against libpng's.
template <class Decode> void measure(benchmark::State& state, const Bytes& input, Decode decode) {
    const Fixture& f = fixture();
    double best = 1e9;
    for (auto _ : state) {
        double start = threadSeconds();
        decode();
        best = std::min(best, threadSeconds() - start);
    }
    double perPicture = best;
    state.counters["ratio_to_libpng"] = perPicture / f.libpngSeconds;
    state.counters["compressed_bytes"] = double(input.size());
    state.SetBytesProcessed(state.iterations() * f.pixelSize);
}

// Method 0 (classic LZSS) or 3 (the second codec) on the bare pixels.
void codec(benchmark::State& state, int method) {
    const Fixture& f = fixture();
    const Bytes& input = method == 3 ? f.second : f.classic;
    Bytes out(f.pixelSize);
    measure(state, input, [&] {
        FCCompress codec;
        benchmark::DoNotOptimize(
            codec.decode(out.data(), f.pixelSize, input.data(), int(input.size()), method));
    });
}

void mcgFile(benchmark::State& state) {
    const Fixture& f = fixture();
    measure(state, f.mcg, [&] {
        FCDib dib;
        benchmark::DoNotOptimize(FCMcg().decode(f.mcg.data(), f.mcg.size(), dib));
    });
}

void cgFile(benchmark::State& state) {
    const Fixture& f = fixture();
    measure(state, f.cg, [&] {
        UxCgReader reader;
        FCDib dib;
        benchmark::DoNotOptimize(reader.parse(f.cg.data(), f.cg.size()) &&
                                 reader.decode(dib, nullptr));
    });
}

void zlibInflate(benchmark::State& state) {
    const Fixture& f = fixture();
    Bytes out(f.pixelSize);
    measure(state, f.deflated, [&] {
        uLongf size = f.pixelSize;
        benchmark::DoNotOptimize(
            uncompress(out.data(), &size, f.deflated.data(), f.deflated.size()));
    });
}

void libpngDecode(benchmark::State& state) {
    const Fixture& f = fixture();
    Bytes out(f.pixelSize);
    measure(state, f.png, [&] { benchmark::DoNotOptimize(f.decodePng(out.data())); });
}

BENCHMARK_CAPTURE(codec, classicLzss, 0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(codec, secondCodec, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(mcgFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(cgFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(zlibInflate)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(libpngDecode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
