// Scripted input for the headless backend: a list of timed steps, written
// one per line as "<delay ms> <action> <arguments>" ('#' starts a comment):
//   move X Y, click X Y [left|right|middle], press X Y [button],
//   release X Y [button], wheel NOTCHES (positive: away from the user),
//   key VK, keydown VK, keyup VK, syskey VK, text UTF-8-TEXT, close,
//   minimise, restore, activate, deactivate, wait,
//   drop X Y PATH[|PATH…] (POSIX paths, UTF-8: one drop of those files),
//   compose CURSOR [UTF-8-TEXT] (the input method's preedit with its cursor
//   in characters; no text ends it, a following text step commits),
//   padbutton DEVICE BUTTON 1|0 (button from 0 held or released),
//   padaxis DEVICE AXIS VALUE (axis 0-5: X, Y, Z, R, U, V; value from
//   -32768 to 32767, as the desktop's controllers give it).
// A pad step for a device number without a controller plugs controllers in
// until that number has one.
// Points are client coordinates of the target: the active top-level window,
// else the topmost visible one. The delay counts from the previous step.
#pragma once

#include "platform/window/Window.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct InputStep {
    enum class Action {
        Move,
        Click,
        Press,
        Release,
        Wheel,
        Key,
        KeyDown,
        KeyUp,
        SysKey,
        Text,
        Close,
        Minimise,
        Restore,
        Activate,
        Deactivate,
        Wait,
        Drop,
        Compose,
        PadButton,
        PadAxis
    };
    DWORD delayMs = 0;
    Action action = Action::Wait;
    POINT point{};
    int value = 0;    // button (0 left, 1 right, 2 middle), notches, key,
                      // composition cursor, pad button state or axis value
    int device = 0;   // pad steps: the device number
    int index = 0;    // pad steps: the button or axis
    std::string text; // in the current code page; UTF-8 for drop and compose
};

class InputScript {
public:
    static bool parse(const std::string& text, InputScript& out, std::string* error);

    void add(const InputStep& step) { steps_.push_back(step); }
    const std::vector<InputStep>& steps() const { return steps_; }

    // Performs one step now.
    static void perform(const InputStep& step);

private:
    std::vector<InputStep> steps_;
};

// Plays a script on a thread of its own; destruction stops it.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Waits until every step was performed.
    void waitUntilDone();

private:
    void run();

    InputScript script_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool done_ = false;
    std::thread thread_;
};

} // namespace platform
