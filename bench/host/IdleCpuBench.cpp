// The processor time of a game that waits for a click with its music
// playing (the demo at its first line), beside a bare SDL2 program waiting
// in SDL_WaitEvent: each runs on its own, and its process's user and system
// time over 10 s after it settled is reported as a share of one core. On a
// display (DISPLAY set, for example Xvfb) both show real windows; without
// one the game runs headless and SDL's dummy driver serves the bare program.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

constexpr auto SETTLE = std::chrono::seconds(3);
constexpr auto MEASURED = std::chrono::seconds(10);

// User and system time of a live process, in seconds.
double cpuSeconds(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string content;
    std::getline(stat, content);
    // The fields after the command name, which ends with the last ')'.
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    unsigned long user = 0;
    unsigned long system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            user = std::stoul(field);
        } else if (index == 15) {
            system = std::stoul(field);
            break;
        }
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

void measureIdle(benchmark::State& state, const char* program, const char* folder) {
    if (!std::getenv("DISPLAY")) {
        setenv("LUMIVEX_HEADLESS", "1", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    unsetenv("LUMIVEX_INPUT_SCRIPT");
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(program), nullptr};
        pid_t child = 0;
        const bool started = posix_spawn(&child, program, &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started) {
            state.SkipWithError("the program did not start");
            return;
        }
        std::this_thread::sleep_for(SETTLE);
        const double before = cpuSeconds(child);
        std::this_thread::sleep_for(MEASURED);
        const double used = cpuSeconds(child) - before;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        state.counters["cpu_percent_of_a_core"] =
            100.0 * used / std::chrono::duration<double>(MEASURED).count();
    }
}

void WaitingGameWithMusic(benchmark::State& state) {
    measureIdle(state, LUMIVEX_EXECUTABLE, DEMO_GAME_FOLDER);
}

void BareSdlWaitingInWaitEvent(benchmark::State& state) {
    measureIdle(state, BARE_SDL_WAIT_EXECUTABLE, "/tmp");
}

} // namespace

BENCHMARK(WaitingGameWithMusic)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BareSdlWaitingInWaitEvent)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
