/*
 * Reads a line-based script of timed input steps and plays it back as a backend would. parse turns
 * each line into an InputStep through parseLine and appends it to the script. perform sends one
 * step through windowInput, Composition, dropFiles or GamePads, aimed at the active or topmost
 * visible window at that moment. InputScriptPlayer runs the steps on its own thread, waiting out
 * each step's delay after the previous step has run. Its destructor cuts the current wait short
 * and joins the thread.
 */
#include "platform/input/headless/InputScript.h"

#include "platform/input/Composition.h"
#include "platform/input/DropFiles.h"
#include "platform/input/GamePads.h"
#include "platform/input/WindowInput.h"
#include "platform/text/CodePage.h"

#include <map>
#include <sstream>

namespace platform {

namespace {

using Action = InputStep::Action;

// Built once on first use. Names are matched exactly, so case matters.
const std::map<std::string, Action>& actionNames() {
    static const std::map<std::string, Action> names = {{"move", Action::Move},
                                                        {"click", Action::Click},
                                                        {"press", Action::Press},
                                                        {"release", Action::Release},
                                                        {"wheel", Action::Wheel},
                                                        {"key", Action::Key},
                                                        {"keydown", Action::KeyDown},
                                                        {"keyup", Action::KeyUp},
                                                        {"syskey", Action::SysKey},
                                                        {"text", Action::Text},
                                                        {"close", Action::Close},
                                                        {"minimise", Action::Minimise},
                                                        {"restore", Action::Restore},
                                                        {"activate", Action::Activate},
                                                        {"deactivate", Action::Deactivate},
                                                        {"wait", Action::Wait},
                                                        {"drop", Action::Drop},
                                                        {"compose", Action::Compose},
                                                        {"padbutton", Action::PadButton},
                                                        {"padaxis", Action::PadAxis}};
    return names;
}

bool takesPoint(Action action) {
    return action == Action::Move || action == Action::Click || action == Action::Press ||
           action == Action::Release;
}

// Returns everything left on the line after leading whitespace, trailing spaces kept; it is empty
// when nothing is left.
std::string restOfLine(std::istringstream& line) {
    std::string rest;
    std::getline(line >> std::ws, rest);
    return rest;
}

// Paths are separated by '|' and empty pieces are dropped, so "a||b|" gives two paths.
std::vector<std::string> splitPaths(const std::string& text) {
    std::vector<std::string> paths;
    std::istringstream parts(text);
    for (std::string path; std::getline(parts, path, '|');) {
        if (!path.empty()) {
            paths.push_back(path);
        }
    }
    return paths;
}

bool isPadStep(Action action) {
    return action == Action::PadButton || action == Action::PadAxis;
}

// Plugs controllers in until the device number has one.
void plugPad(int device) {
    // connect fills the lowest free number, so asking for device 2 with none plugged connects 0, 1
    // and 2. The loop stops early if every number is taken, and the set call that follows is then
    // ignored.
    GamePads& pads = GamePads::instance();
    while (!pads.state(device) && pads.connect("Headless pad", 32, 6) >= 0) {
    }
}

bool takesValue(Action action) {
    return action == Action::Wheel || action == Action::Key || action == Action::KeyDown ||
           action == Action::KeyUp || action == Action::SysKey;
}

int buttonNumber(const std::string& name) {
    // No name or "left" gives 0, "right" gives 1, "middle" gives 2 and anything else gives -1.
    return name == "right" ? 1 : name == "middle" ? 2 : name.empty() || name == "left" ? 0 : -1;
}

bool parseLine(std::istringstream& line, InputStep& step, std::string& problem) {
    long delay = -1;
    std::string name;
    // Every line starts with a non-negative delay in milliseconds and an action name, as in "250
    // click 40 60 right".
    if (!(line >> delay >> name) || delay < 0) {
        problem = "expected a delay and an action";
        return false;
    }
    const auto found = actionNames().find(name);
    if (found == actionNames().end()) {
        problem = "unknown action \"" + name + "\"";
        return false;
    }
    step.delayMs = DWORD(delay);
    step.action = found->second;
    if (step.action == Action::Drop) {
        // A missing x or y leaves the text empty, so it gives the same error as missing paths.
        step.text = line >> step.point.x >> step.point.y ? restOfLine(line) : "";
        if (step.text.empty()) {
            problem = "expected x, y and paths";
            return false;
        }
    } else if (isPadStep(step.action)) {
        // The button or axis index is not checked here; setButton and setAxis ignore one that is
        // out of range.
        if (!(line >> step.device >> step.index >> step.value) || step.device < 0 ||
            step.device >= GamePads::MAX_DEVICES) {
            problem = "expected a device (0-15), a button or axis and a value";
            return false;
        }
    } else if (step.action == Action::Compose) {
        if (!(line >> step.value)) {
            problem = "expected a cursor position";
            return false;
        }
        // The composition text may be empty.
        step.text = restOfLine(line);
    } else if (takesPoint(step.action)) {
        std::string button;
        if (!(line >> step.point.x >> step.point.y)) {
            problem = "expected x and y";
            return false;
        }
        // The button word is optional; when it is missing, button stays empty and means left. "250
        // click 40 60 right" gives point (40,60) and value 1.
        line >> button;
        step.value = buttonNumber(button);
        if (step.value < 0) {
            problem = "unknown button \"" + button + "\"";
            return false;
        }
    } else if (takesValue(step.action) && !(line >> step.value)) {
        problem = "expected a number";
        return false;
    } else if (step.action == Action::Text) {
        // Script text is read as UTF-8 and converted to the current code page, the form
        // windowInput::text expects.
        step.text = fromUtf8(restOfLine(line));
    }
    return true;
}

// The active top-level window, else the topmost visible one.
HWND scriptTarget() {
    if (const HWND active = getActiveWindow()) {
        return active;
    }
    const HWND topmost = findWindow(nullptr, nullptr);
    // With no active window and no visible topmost one, the target is null, and the calls that
    // take a target receive null.
    return isWindowVisible(topmost) ? topmost : nullptr;
}

constexpr UINT downMessages[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT upMessages[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
constexpr WPARAM buttonKeys[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};

} // namespace

bool InputScript::parse(const std::string& text, InputScript& out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // '#' starts a comment anywhere on the line, even inside text.
        line = line.substr(0, line.find('#'));
        // Blank and comment-only lines are skipped but still counted, so error line numbers match
        // the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        std::istringstream words(line);
        InputStep step;
        std::string problem;
        if (!parseLine(words, step, problem)) {
            if (error) {
                *error = "line " + std::to_string(number) + ": " + problem;
            }
            // Steps from the lines before the bad one have already been added to out.
            return false;
        }
        out.add(step);
    }
    return true;
}

void InputScript::perform(const InputStep& step) {
    const HWND target = scriptTarget();
    // Only 0-2 index the button tables. Any other value, as in steps that carry no button, means
    // the left button.
    const int button = step.value >= 0 && step.value < 3 ? step.value : 0;
    switch (step.action) {
    case Action::Move:
        windowInput::mouseMove(target, step.point, 0);
        break;
    case Action::Click:
        windowInput::mouseButton(target, step.point, downMessages[button], buttonKeys[button]);
        // The release carries no button flags, since the button is no longer held.
        windowInput::mouseButton(target, step.point, upMessages[button], 0);
        break;
    case Action::Press:
        windowInput::mouseButton(target, step.point, downMessages[button], buttonKeys[button]);
        break;
    case Action::Release:
        windowInput::mouseButton(target, step.point, upMessages[button], 0);
        break;
    case Action::Wheel:
        // The wheel turns at the last recorded mouse position. value counts notches, so 2 gives 2
        // * WHEEL_DELTA.
        windowInput::mouseWheel(target, windowInput::lastMousePosition(), step.value * WHEEL_DELTA,
                                0);
        break;
    case Action::Key:
    case Action::SysKey:
        // A press and then a release, sent as system keys for syskey.
        windowInput::key(step.value, true, step.action == Action::SysKey);
        windowInput::key(step.value, false, step.action == Action::SysKey);
        break;
    case Action::KeyDown:
    case Action::KeyUp:
        windowInput::key(step.value, step.action == Action::KeyDown, false);
        break;
    case Action::Text:
        windowInput::text(step.text);
        break;
    case Action::Close:
        windowInput::systemCommand(target, SC_CLOSE);
        break;
    case Action::Minimise:
        windowInput::systemCommand(target, SC_MINIMIZE);
        break;
    case Action::Restore:
        windowInput::systemCommand(target, SC_RESTORE);
        break;
    case Action::Activate:
    case Action::Deactivate:
        windowInput::activateApp(target, step.action == Action::Activate);
        break;
    case Action::Drop:
        windowInput::dropFiles(target, step.point, splitPaths(step.text));
        break;
    case Action::Compose:
        // value is the cursor position within the composition text.
        Composition::instance().edit(step.text, step.value);
        break;
    case Action::PadButton:
        // Plugs controllers in first, so a script needs no separate connect step.
        plugPad(step.device);
        GamePads::instance().setButton(step.device, step.index, step.value != 0);
        break;
    case Action::PadAxis:
        plugPad(step.device);
        GamePads::instance().setAxis(step.device, step.index, step.value);
        break;
    case Action::Wait:
        break;
    }
}

InputScriptPlayer::InputScriptPlayer(InputScript script)
    : script_(std::move(script)), thread_([this] { run(); }) {}

InputScriptPlayer::~InputScriptPlayer() {
    {
        // stopping_ is set under the lock so run cannot miss it between its check and its wait.
        // The notify then ends the current delay at once, and join waits for any step being
        // performed.
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void InputScriptPlayer::waitUntilDone() {
    std::unique_lock lock(mutex_);
    // Returns once every step has run, or once the player is stopping.
    changed_.wait(lock, [this] { return done_ || stopping_; });
}

void InputScriptPlayer::run() {
    std::unique_lock lock(mutex_);
    for (const InputStep& step : script_.steps()) {
        // Waits out the step's delay, returning true early only when stopping_ is set. The delay
        // counts from the end of the previous step.
        if (changed_.wait_for(lock, std::chrono::milliseconds(step.delayMs),
                              [this] { return stopping_; })) {
            break;
        }
        // The lock is released while the step runs, so the destructor and waitUntilDone are not
        // held up by window calls.
        lock.unlock();
        InputScript::perform(step);
        lock.lock();
    }
    // Also set after a stop, so any waitUntilDone caller wakes.
    done_ = true;
    changed_.notify_all();
}

} // namespace platform
