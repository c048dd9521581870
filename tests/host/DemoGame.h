// The demo game run inside the test program, headless: a fresh copy of its
// game folder as the current directory, the engine's entry on a thread of
// its own (it plays the main thread), and input given the moment the game
// waits for it.
#pragma once

#include "platform/dialogs/headless/HeadlessDialogs.h"

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class DemoGame {
public:
    DemoGame();
    ~DemoGame();
    DemoGame(const DemoGame&) = delete;
    DemoGame& operator=(const DemoGame&) = delete;

    // Changes a key of the copy's "Lumivex.ini" (before start).
    void setSetting(const char* section, const char* key, const char* value);
    void start(const char* commandLine = "");
    // Waits for the game to end; its exit code.
    int finish();
    // Waits until the log has count lines containing text and, for a line
    // of a wait, until the game waits; false after ten seconds.
    bool waitForLog(const std::string& text, int count = 1);
    bool waitForInputWait(const std::string& logText, int count = 1);
    // One step of an input script ("key 13", "click 10 10", "close" ...).
    static void perform(const std::string& step);
    // The game's log, one line per step.
    std::vector<std::string> log() const;
    void clearLog() const;
    static std::vector<platform::DialogRecord> boxes();
    // Waits until count message boxes were shown; false after ten seconds.
    static bool waitForBoxes(size_t count);
    // Waits until the condition holds; false after ten seconds.
    static bool waitUntil(const std::function<bool()>& condition);
    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_previousFolder;
    std::thread m_game;
    int m_exitCode = -1;
};

// The index of the first log line that contains text, -1 when none.
int lineOf(const std::vector<std::string>& lines, const std::string& text);
