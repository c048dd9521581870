// What one present costs: staging the damage under the frame's lock and
// uploading it through the SDL renderer, for a 200x50 change beside a whole
// 1280x720 frame (time, process CPU time, and the presenting thread's own
// CPU time as a counter); and how many presents a
// window that repaints without pause makes per second beside the display's
// refresh (headless present log, real clock). On a display (DISPLAY set,
// for example Xvfb) the SDL renderer draws to a real window; without one SDL's
// dummy driver and software renderer stand in.
#include "platform/system/Clock.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowFrame.h"
#include "platform/window/headless/HeadlessWindowBackend.h"
#include "platform/window/sdl/SdlRendererPresenter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

constexpr int FRAME_WIDTH = 1280;
constexpr int FRAME_HEIGHT = 720;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void presentChanges(benchmark::State& state, RECT changed) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, FRAME_WIDTH, FRAME_HEIGHT, 0);
    auto presenter = platform::SdlRendererPresenter::create(window);
    if (!presenter) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    platform::WindowFrame frame(FRAME_WIDTH, FRAME_HEIGHT);
    platform::StagedFrame staged;
    frame.stage(staged);
    presenter->present(staged);
    std::uint32_t colour = 0;
    const double threadStart = threadCpuSeconds();
    for (auto _ : state) {
        ++colour;
        frame.write({changed}, [&](std::uint32_t* pixels, int width, int) {
            for (int y = changed.top; y < changed.bottom; ++y) {
                std::fill(pixels + y * width + changed.left, pixels + y * width + changed.right,
                          colour);
            }
        });
        frame.stage(staged);
        presenter->present(staged);
    }
    // The presenting thread's own time, without the renderer's helper
    // threads and the display server.
    state.counters["presenting_thread_us"] = benchmark::Counter(
        (threadCpuSeconds() - threadStart) * 1e6 / double(state.iterations()));
    presenter.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_PresentWholeFrame(benchmark::State& state) {
    presentChanges(state, RECT{0, 0, FRAME_WIDTH, FRAME_HEIGHT});
}
BENCHMARK(BM_PresentWholeFrame)->Unit(benchmark::kMicrosecond);

void BM_PresentSmallChange(benchmark::State& state) {
    presentChanges(state, RECT{500, 300, 700, 350});
}
BENCHMARK(BM_PresentSmallChange)->Unit(benchmark::kMicrosecond);

LRESULT plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return platform::defWindowProc(window, message, wParam, lParam);
}

// Repaints as fast as it can; the counter is presents per second, the
// refresh of the headless screen is 60 Hz.
void BM_PresentsPerSecondOfAWindowRepaintingWithoutPause(benchmark::State& state) {
    platform::HeadlessWindowBackend backend;
    platform::setWindowBackend(&backend);
    WNDCLASSEX cls{};
    cls.lpfnWndProc = plain;
    cls.lpszClassName = "BenchPresents";
    cls.hbrBackground = platform::sysColorBrush(COLOR_WINDOW);
    platform::registerClass(cls);
    HWND window = platform::createWindow(0, "BenchPresents", "", WS_POPUP | WS_VISIBLE, 0, 0, 320,
                                         240, nullptr, nullptr, nullptr, nullptr);
    const std::uint64_t start = platform::Clock::current().milliseconds();
    for (auto _ : state) {
        platform::invalidateRect(window, nullptr, true);
        platform::updateWindow(window);
    }
    const std::uint64_t elapsed = platform::Clock::current().milliseconds() - start;
    state.counters["presents_per_second"] =
        double(backend.presents().size()) * 1000.0 / double(std::max<std::uint64_t>(elapsed, 1));
    state.counters["refresh_hz"] = 60;
    platform::destroyWindow(window);
    platform::setWindowBackend(nullptr);
}
BENCHMARK(BM_PresentsPerSecondOfAWindowRepaintingWithoutPause)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    setenv("LUMIVEX_HEADLESS", "1", 0);
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
