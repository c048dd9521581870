// Messages to windows: a send on the owning thread (a direct call), a send
// to a window of another thread (blocking round trip through its queue), a
// post and its retrieval, and, beside them, the round trip of an event
// through SDL2's own queue. Runs headless.

#include "platform/system/Thread.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

namespace {

constexpr UINT PING = WM_USER + 1;

LRESULT answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PING) {
        return LRESULT(wParam + 1);
    }
    return platform::defWindowProc(window, message, wParam, lParam);
}

HWND createAnsweringWindow() {
    WNDCLASSEX cls{};
    cls.lpfnWndProc = answer;
    cls.lpszClassName = "BenchAnswer";
    platform::registerClass(cls);
    return platform::createWindow(0, "BenchAnswer", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
}

void BM_SendSameThread(benchmark::State& state) {
    HWND window = createAnsweringWindow();
    WPARAM i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::sendMessage(window, PING, i++, 0));
    }
    platform::destroyWindow(window);
}
BENCHMARK(BM_SendSameThread);

void BM_SendCrossThread(benchmark::State& state) {
    std::atomic<HWND> window{nullptr};
    auto server = platform::Thread::start(
        [&] {
            window = createAnsweringWindow();
            MSG msg;
            while (platform::getMessage(&msg, nullptr, 0, 0) > 0) {
                platform::dispatchMessage(&msg);
            }
            platform::destroyWindow(window);
            return DWORD(0);
        },
        0, false);
    while (!window) {
        platform::waitMessage(1);
    }
    WPARAM i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::sendMessage(window, PING, i++, 0));
    }
    platform::postThreadMessage(server->id(), WM_QUIT, 0, 0);
    platform::waitForSingleObject(*server, INFINITE);
}
BENCHMARK(BM_SendCrossThread)->UseRealTime();

void BM_PostAndDispatch(benchmark::State& state) {
    HWND window = createAnsweringWindow();
    MSG msg;
    for (auto _ : state) {
        platform::postMessage(window, PING, 1, 0);
        platform::peekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(platform::dispatchMessage(&msg));
    }
    platform::destroyWindow(window);
}
BENCHMARK(BM_PostAndDispatch);

// The reference: one event through SDL2's queue and back out.
void BM_SdlEventRoundTrip(benchmark::State& state) {
    SDL_Init(SDL_INIT_EVENTS);
    const Uint32 type = SDL_RegisterEvents(1);
    SDL_Event event{};
    for (auto _ : state) {
        event.type = type;
        SDL_PushEvent(&event);
        SDL_PollEvent(&event);
        benchmark::DoNotOptimize(event.type);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
BENCHMARK(BM_SdlEventRoundTrip);

} // namespace

int main(int argc, char** argv) {
    setenv("LUMIVEX_HEADLESS", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
