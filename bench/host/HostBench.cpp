// The executable's way in and out with the demo game (to its first entry
// and back to the exit, headless), its peak resident memory, and a send
// between threads, each beside its bare counterpart.
#include "platform/window/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// posix_spawn below passes this environment on, so the variables set in timeProgram reach each
// child.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A copy of the demo's game folder whose first entry ends the game at once.
class QuickGame {
public:
    // mkdtemp replaces XXXXXX with a unique name and creates the folder. Only regular files are
    // copied, so subfolders are left behind. The ini file is rewritten line by line, with each
    // line starting with entry= replaced by entry=curtain.
    QuickGame() {
        std::string pattern = (fs::temp_directory_path() / "lvxbench.XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        for (const auto& entry : fs::directory_iterator(DEMO_GAME_FOLDER)) {
            if (entry.is_regular_file() && entry.path().filename() != "Lumivex.ini") {
                fs::copy_file(entry.path(), m_folder / entry.path().filename());
            }
        }
        std::ifstream in(fs::path(DEMO_GAME_FOLDER) / "Lumivex.ini");
        std::ofstream out(m_folder / "Lumivex.ini");
        for (std::string line; std::getline(in, line);) {
            out << (line.rfind("entry=", 0) == 0 ? "entry=curtain" : line) << "\n";
        }
    }
    ~QuickGame() { fs::remove_all(m_folder); }
    const fs::path& folder() const { return m_folder; }

private:
    fs::path m_folder;
};

struct Run {
    int status;
    long peakKb;
};

// Runs program in folder (headless, output discarded) and waits for it.
Run runProgram(const char* program, const fs::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child starts in folder, with standard output and error opened on /dev/null. addchdir_np
    // is a non-standard extension.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t child = 0;
    // Status stays -1 when the spawn fails, which timeProgram treats like a failing exit.
    Run run{-1, 0};
    if (posix_spawn(&child, program, &actions, nullptr, argv, environ) == 0) {
        rusage usage{};
        // wait4 reports the resources of this child alone. On Linux, ru_maxrss is its peak
        // resident size in kilobytes.
        wait4(child, &run.status, 0, &usage);
        run.peakKb = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

void timeProgram(benchmark::State& state, const char* program, const fs::path& folder) {
    // Headless mode is forced, but the dummy video driver is only a default, because setenv with 0
    // keeps an existing choice. Removing the input script variable keeps runs from being driven by
    // a script.
    setenv("LUMIVEX_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    unsetenv("LUMIVEX_INPUT_SCRIPT");
    long peakKb = 0;
    for (auto _ : state) {
        const Run run = runProgram(program, folder);
        if (run.status != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        // The largest peak over all iterations is kept; 51,200 kB is reported as peak_MB 50.
        peakKb = std::max(peakKb, run.peakKb);
    }
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
}

void LumivexStartToExit(benchmark::State& state) {
    QuickGame game;
    timeProgram(state, LUMIVEX_EXECUTABLE, game.folder());
}

void BareProcessStart(benchmark::State& state) {
    timeProgram(state, "/bin/true", fs::temp_directory_path());
}

void BareSdlProgram(benchmark::State& state) {
    timeProgram(state, BARE_SDL_EXECUTABLE, fs::temp_directory_path());
}

// A window on another thread answers each message sent to it.
void CrossThreadSend(benchmark::State& state) {
    WNDCLASSEX cls{};
    // A capture-less lambda converts to a window procedure pointer. WM_USER answers wParam + 1, so
    // value counts the round trips.
    cls.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == WM_USER ? LRESULT(wParam + 1)
                                  : platform::defWindowProc(window, message, wParam, lParam);
    };
    cls.lpszClassName = "BenchReceiver";
    platform::registerClass(cls);
    std::atomic<HWND> receiver{nullptr};
    // The window is created on the owner thread, so each sendMessage from the benchmark thread
    // crosses threads. The benchmark thread spins until receiver is published.
    std::thread owner([&] {
        const HWND window = platform::createWindow(0, "BenchReceiver", "", 0, 0, 0, 1, 1, nullptr,
                                                   nullptr, nullptr, nullptr);
        receiver = window;
        MSG msg;
        // The loop ends on a message with no window, such as the thread message posted at the end,
        // or when getMessage returns 0 or less.
        while (platform::getMessage(&msg, nullptr, 0, 0) > 0 && msg.hwnd) {
            platform::dispatchMessage(&msg);
        }
        platform::destroyWindow(window);
    });
    while (!receiver) {
        std::this_thread::yield();
    }
    WPARAM value = 0;
    for (auto _ : state) {
        value = WPARAM(platform::sendMessage(receiver, WM_USER, value, 0));
    }
    benchmark::DoNotOptimize(value);
    // Any thread message ends the owner's loop.
    platform::postThreadMessage(platform::windowThread(receiver), WM_APP, 0, 0);
    owner.join();
}

// An SDL2 user event pushed to another thread, which answers it.
void SdlEventRoundTrip(benchmark::State& state) {
    SDL_Init(SDL_INIT_EVENTS);
    // Two consecutive event types are registered: request asks for an answer, and request + 1
    // tells the responder to stop.
    const Uint32 request = SDL_RegisterEvents(2);
    std::mutex lock;
    std::condition_variable answered;
    long answers = 0;
    std::thread responder([&] {
        SDL_Event event;
        while (SDL_WaitEvent(&event)) {
            if (event.type == request + 1) {
                break;
            }
            if (event.type == request) {
                std::lock_guard<std::mutex> guard(lock);
                ++answers;
                answered.notify_one();
            }
        }
    });
    long asked = 0;
    for (auto _ : state) {
        SDL_Event event{};
        event.type = request;
        SDL_PushEvent(&event);
        ++asked;
        std::unique_lock<std::mutex> guard(lock);
        // asked is touched only on this thread and answers only under the lock. Each iteration
        // therefore waits for its own event to be answered before pushing the next.
        answered.wait(guard, [&] { return answers == asked; });
    }
    SDL_Event stop{};
    stop.type = request + 1;
    SDL_PushEvent(&stop);
    responder.join();
    SDL_Quit();
}

} // namespace

// MinTime is in seconds, so the slower program starts get longer minimum runs.
BENCHMARK(LumivexStartToExit)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BareProcessStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSdlProgram)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CrossThreadSend)->Unit(benchmark::kMicrosecond);
BENCHMARK(SdlEventRoundTrip)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
