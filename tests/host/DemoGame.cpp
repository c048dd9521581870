/*
 * Each DemoGame copies the demo's top-level files into a fresh temporary folder and makes it
 * current. It gives the copy a unique window class and its own log path, and clears the shared
 * headless dialog state. start runs WinMain on a thread, finish joins it, and the destructor joins
 * if still needed before restoring the old directory and deleting the copy. The waits poll every 2
 * ms for up to ten seconds and re-read the log file on each poll, so settings must be written
 * before start.
 */
#include "DemoGame.h"

#include "app/main/WinMain.h"
#include "platform/files/PrivateProfile.h"
#include "platform/input/headless/InputScript.h"
#include "scenario/FCOasys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr auto patience = std::chrono::seconds(10);

} // namespace

// The condition is checked before the deadline, so a condition already true succeeds at once.
bool DemoGame::waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The old directory is captured in the initialiser, before the body changes the current path.
DemoGame::DemoGame() : m_previousFolder(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "lvxgame.XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why the pattern's own writable buffer is
    // passed.
    m_folder = mkdtemp(pattern.data());
    // Only regular files are copied, and subfolders are not.
    for (const auto& entry : fs::directory_iterator(DEMO_GAME_FOLDER)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), m_folder / entry.path().filename());
        }
    }
    fs::current_path(m_folder);
    // Games of tests that run at the same time must not take each other
    // for a second copy.
    setSetting("setting", "CLASS", m_folder.filename().c_str());
    setenv("LUMIVEX_DEMO_LOG", (m_folder / "demo.log").c_str(), 1);
    // The dialog backend is one shared instance, so a previous test's boxes and queued answers
    // would otherwise leak in.
    platform::HeadlessDialogs::instance().clearTranscript();
    platform::HeadlessDialogs::instance().clearAnswers();
}

// The joinable check lets a game that was never started, or already finished, be destroyed. The
// old directory is restored before the copy is removed.
DemoGame::~DemoGame() {
    if (m_game.joinable()) {
        m_game.join();
    }
    fs::current_path(m_previousFolder);
    fs::remove_all(m_folder);
}

void DemoGame::setSetting(const char* section, const char* key, const char* value) {
    platform::writePrivateProfileString(section, key, value, (m_folder / "Lumivex.ini").c_str());
}

// The command line is copied into the lambda because WinMain takes a writable char* that must
// outlive this call.
void DemoGame::start(const char* commandLine) {
    std::string line(commandLine);
    m_game = std::thread(
        [this, line]() mutable { m_exitCode = WinMain(nullptr, nullptr, line.data(), 1); });
}

// Must follow start, because joining a thread that is not joinable throws std::system_error.
int DemoGame::finish() {
    m_game.join();
    return m_exitCode;
}

// A missing log file gives an empty list.
std::vector<std::string> DemoGame::log() const {
    std::vector<std::string> lines;
    std::ifstream in(m_folder / "demo.log");
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void DemoGame::clearLog() const {
    fs::remove(m_folder / "demo.log");
}

// Each matching line counts once, even if it holds the text twice.
bool DemoGame::waitForLog(const std::string& text, int count) {
    return waitUntil([&] {
        int found = 0;
        for (const std::string& line : log()) {
            found += line.find(text) != std::string::npos;
        }
        return found >= count;
    });
}

// The instance can still be null while the game is starting, so it is checked before asking
// whether it waits.
bool DemoGame::waitForInputWait(const std::string& logText, int count) {
    return waitForLog(logText, count) && waitUntil([] {
               FCOasys* host = FCOasys::instance();
               return host && host->isWaiting();
           });
}

void DemoGame::perform(const std::string& step) {
    platform::InputScript script;
    std::string error;
    // The step becomes a one-line script that runs at time 0. On a parse failure, the ASSERT
    // returns from perform early.
    ASSERT_TRUE(platform::InputScript::parse("0 " + step + "\n", script, &error)) << error;
    for (const auto& each : script.steps()) {
        platform::InputScript::perform(each);
    }
}

bool DemoGame::waitForBoxes(size_t count) {
    return waitUntil([count] { return boxes().size() >= count; });
}

std::vector<platform::DialogRecord> DemoGame::boxes() {
    return platform::HeadlessDialogs::instance().transcript();
}

// Line indices start at 0, and the first match wins.
int lineOf(const std::vector<std::string>& lines, const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) {
            return int(i);
        }
    }
    return -1;
}
