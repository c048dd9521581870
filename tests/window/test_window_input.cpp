/*
 * Feeds input through scripts and direct calls and checks where it lands. The WindowInput fixture
 * creates a 200 x 100 popup at 100, 50 with a 50 x 40 child at 20, 10. Both log to one InputLog as
 * "name wParam x y", where x and y are the signed words of lParam. InputScript::parse turns text
 * into steps, InputScriptPlayer plays them, and pumpUntil dispatches messages until a predicate
 * holds. Other tests cover script parse errors and the order of activation messages, logged by a
 * raw window procedure.
 */
#include "WindowTestSupport.h"

#include "app/window/FCChildWindow.h"
#include "platform/input/WindowInput.h"
#include "platform/input/headless/InputScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using windowtest::pumpUntil;

namespace {

// Logs the input handlers it sees as "handler wParam x y".
class InputLog {
public:
    std::vector<std::string> lines;
    // Casting each word to int16_t keeps negative coordinates negative; lParam 0x0014000A logs as
    // "10 20".
    void add(const char* name, WPARAM wParam, LPARAM lParam) {
        lines.push_back(std::string(name) + " " + std::to_string(wParam) + " " +
                        std::to_string(std::int16_t(LOWORD(lParam))) + " " +
                        std::to_string(std::int16_t(HIWORD(lParam))));
    }
    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

class InputTop : public FCWindow {
public:
    explicit InputTop(InputLog& log) : FCWindow(nullptr), m_log(log) {}
    const char* className() override { return "InputTop"; }
    DWORD style() override { return WS_POPUP; }
    int x() override { return 100; }
    int y() override { return 50; }
    int width() override { return 200; }
    int height() override { return 100; }
    // While dragOnPress is set, the press starts the move loop and is not logged, so "down" lines
    // come only from plain presses.
    LRESULT onLButtonDown(WPARAM w, LPARAM l) override {
        if (dragOnPress) {
            // Moves the window with the mouse until the button is released.
            platform::sendMessage(m_handle, WM_SYSCOMMAND, SC_MOVE | 2, 0);
            return 0;
        }
        return note("down", w, l);
    }
    LRESULT onMove(WPARAM w, LPARAM l) override { return note("move", w, l); }
    bool dragOnPress = false;
    LRESULT onKeyDown(WPARAM w, LPARAM l) override { return note("key", w, l); }
    // lParam is dropped, so a character logs as "char code 0 0".
    LRESULT onChar(WPARAM w, LPARAM l) override { return note("char", w, 0); }
    LRESULT onSize(WPARAM w, LPARAM l) override { return note("size", w, l); }
    // The high word of wParam is the signed wheel delta: negative logs 1 and positive logs 2. The
    // message still goes to default processing afterwards.
    LRESULT onDefault(UINT message, WPARAM w, LPARAM l) override {
        if (message == WM_MOUSEWHEEL) {
            note("wheel", std::int16_t(HIWORD(w)) < 0 ? 1 : 2, 0);
        }
        return FCWindow::onDefault(message, w, l);
    }

private:
    LRESULT note(const char* name, WPARAM w, LPARAM l) {
        m_log.add(name, w, l);
        return 0;
    }
    InputLog& m_log;
};

class InputChild : public FCChildWindow {
public:
    InputChild(HWND parent, InputLog& log) : FCChildWindow(parent, 20, 10, 50, 40), m_log(log) {}
    const char* className() override { return "InputChild"; }
    LRESULT onLButtonDown(WPARAM w, LPARAM l) override {
        m_log.add("child-down", w, l);
        return 0;
    }
    LRESULT onLButtonDblClk(WPARAM w, LPARAM l) override {
        m_log.add("child-double", w, l);
        return 0;
    }
    LRESULT onRButtonUp(WPARAM w, LPARAM l) override {
        m_log.add("child-rup", w, l);
        return 0;
    }

private:
    InputLog& m_log;
};

// A top-level window with a child, created and painted, the log empty.
class WindowInput : public ::testing::Test {
protected:
    // The child needs the top window's handle, so it is created second. Pumping and then clearing
    // the log hides the creation and paint traffic from each test.
    void SetUp() override {
        ASSERT_EQ(top.create(), 1);
        child = std::make_unique<InputChild>(top.handle(), log);
        ASSERT_EQ(child->create(), 1);
        windowtest::pumpPending();
        log.lines.clear();
    }
    // log is declared before top because top keeps a reference to it, and members are built in
    // declaration order.
    InputLog log;
    InputTop top{log};
    std::unique_ptr<InputChild> child;
};

TEST_F(WindowInput, ScriptedInputReachesTheHandlers) {
    EXPECT_EQ(platform::getActiveWindow(), top.handle());

    platform::InputScript script;
    std::string error;
    // Script points are relative to the top window: click 30, 20 minus the child's 20, 10 offset
    // gives the child's 10, 10. The "key" step presses and releases, which is why Enter is no
    // longer down. Minimise logs size type 1, and restore logs size 0 at 200 x 100.
    ASSERT_TRUE(platform::InputScript::parse("0 click 30 20   # on the child\n"
                                             "5 click 5 5\n"
                                             "0 click 25 15 right\n"
                                             "0 key 13\n"
                                             "0 text aZ\n"
                                             "0 wheel -1\n"
                                             "0 wheel 2\n"
                                             "10 minimise\n"
                                             "10 restore\n",
                                             script, &error))
        << error;
    platform::InputScriptPlayer player(script);
    // Restore's size message is the script's last effect, so waiting for it covers every earlier
    // step.
    EXPECT_TRUE(pumpUntil([&] { return log.has("size 0 200 100"); }));
    EXPECT_TRUE(log.has("child-down 1 10 10")) << "child coordinates, MK_LBUTTON";
    EXPECT_TRUE(log.has("down 1 5 5"));
    EXPECT_TRUE(log.has("child-rup 0 5 5"));
    // The logged lParam has repeat count 1 in its low word and 0 in its high word.
    EXPECT_TRUE(log.has("key 13 1 0"));
    EXPECT_FALSE(platform::windowInput::isKeyDown(VK_RETURN));
    EXPECT_TRUE(log.has("char 13 0 0")) << "Enter translated to a character";
    EXPECT_TRUE(log.has("char 97 0 0"));
    EXPECT_TRUE(log.has("char 90 0 0"));
    EXPECT_TRUE(log.has("wheel 1 0 0")) << "towards the user";
    EXPECT_TRUE(log.has("wheel 2 0 0"));
    EXPECT_TRUE(log.has("size 1 0 0")) << "minimised";
    EXPECT_FALSE(platform::isIconic(top.handle()));
}

TEST_F(WindowInput, DoubleClicksReachOnlyClassesThatAskForThem) {
    platform::InputScript script;
    // The two child clicks 1 pixel apart become a double click, but the top window's pair arrives
    // as two presses.
    ASSERT_TRUE(platform::InputScript::parse("0 click 30 20\n0 click 31 21\n"
                                             "0 click 5 5\n0 click 5 5\n",
                                             script, nullptr));
    platform::InputScriptPlayer player(script);
    player.waitUntilDone();
    EXPECT_TRUE(pumpUntil([&] { return log.lines.size() >= 4; }));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"child-down 1 10 10", "child-double 1 11 11",
                                                   "down 1 5 5", "down 1 5 5"}));
}

TEST_F(WindowInput, TheMoveCommandFollowsTheMouseUntilRelease) {
    top.dragOnPress = true;
    platform::InputScript script;
    // Moving from 5, 5 to 35, 25 shifts the window by 30, 20, taking its position from 100, 50 to
    // 130, 70.
    ASSERT_TRUE(platform::InputScript::parse("0 press 5 5\n30 move 35 25\n30 release 35 25\n"
                                             "30 click 5 5\n",
                                             script, nullptr));
    platform::InputScriptPlayer player(script);
    EXPECT_TRUE(pumpUntil([&] { return log.has("move 0 130 70"); }));
    top.dragOnPress = false;
    EXPECT_TRUE(pumpUntil([&] { return log.has("down 1 5 5"); }))
        << "the loop ended with the release";
    RECT rect{};
    top.windowRect(rect);
    EXPECT_EQ(rect.left, 130);
    EXPECT_EQ(rect.top, 70);
}

TEST_F(WindowInput, AHeldKeyRepeatsWithItsPreviousState) {
    platform::InputScript script;
    ASSERT_TRUE(platform::InputScript::parse("0 keydown 65\n0 keydown 65\n", script, nullptr));
    platform::InputScriptPlayer player(script);
    player.waitUntilDone();
    EXPECT_TRUE(platform::windowInput::isKeyDown('A'));
    EXPECT_TRUE(pumpUntil([&] { return log.lines.size() >= 2; }));
    // The repeat's high word 16384 sets bit 30 of lParam, the previous-key-state flag.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"key 65 1 0", "key 65 1 16384"}));
    // Releasing the key here keeps it from staying held for later tests.
    platform::windowInput::key('A', false, false);
    EXPECT_FALSE(platform::windowInput::isKeyDown('A'));
}

TEST_F(WindowInput, TheCloseBoxClosesThroughTheSystemCommand) {
    platform::InputScript script;
    ASSERT_TRUE(platform::InputScript::parse("0 close", script, nullptr));
    platform::InputScriptPlayer player(script);
    EXPECT_TRUE(pumpUntil([&] { return !top.isLive(); }));
}

TEST_F(WindowInput, CaptureTakesTheMouseWherever) {
    platform::setCapture(child->handle());
    platform::InputStep step;
    step.action = platform::InputStep::Action::Click;
    step.point = POINT{150, 90};
    // Under capture, the click at 150, 90 lies outside the child yet reaches it as 130, 80 (the
    // point minus the child's 20, 10 offset).
    platform::InputScript::perform(step);
    EXPECT_TRUE(pumpUntil([&] { return !log.lines.empty(); }));
    EXPECT_EQ(log.lines.front(), "child-down 1 130 80");
    platform::releaseCapture();
}

TEST(WindowInputScript, MalformedScriptsAreRejectedWithTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 jump", "line 1: unknown action \"jump\""},
        {"# fine\n10 click 5", "line 2: expected x and y"},
        {"x click 1 2", "line 1: expected a delay and an action"},
        {"-5 close", "line 1: expected a delay and an action"},
        {"0 click 1 2 sideways", "line 1: unknown button \"sideways\""},
        {"0 key", "line 1: expected a number"},
    };
    for (const auto& c : cases) {
        platform::InputScript script;
        std::string error;
        EXPECT_FALSE(platform::InputScript::parse(c.text, script, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace

namespace {

// This is global because the window procedure is a plain function with no object to hold the log.
std::vector<std::string> activationLog;
LRESULT activationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    char title[16];
    platform::getWindowText(window, title, sizeof title);
    // LOWORD(wParam) is the activation flag, logged after the window title.
    if (message == WM_ACTIVATEAPP || message == WM_ACTIVATE) {
        activationLog.push_back(std::string(title) +
                                (message == WM_ACTIVATEAPP ? " app " : " window ") +
                                std::to_string(LOWORD(wParam)));
    }
    return platform::defWindowProc(window, message, wParam, lParam);
}

TEST(WindowActivation, TheAppIsActiveWhileOneOfItsWindowsIs) {
    platform::setActiveWindow(nullptr);
    windowtest::registerTestClass("ActivationTest", activationProc);
    HWND a = platform::createWindow(0, "ActivationTest", "a", WS_POPUP, 0, 0, 50, 50, nullptr,
                                    nullptr, nullptr, nullptr);
    HWND b = platform::createWindow(0, "ActivationTest", "b", WS_POPUP, 60, 0, 50, 50, nullptr,
                                    nullptr, nullptr, nullptr);
    activationLog.clear();
    platform::showWindow(a, SW_SHOW);
    // WM_ACTIVATEAPP goes to both windows, including b, which is still hidden, before a itself
    // gets WM_ACTIVATE.
    EXPECT_EQ(activationLog, (std::vector<std::string>{"b app 1", "a app 1", "a window 1"}));
    EXPECT_EQ(platform::getFocus(), a) << "the activated window takes the focus";

    activationLog.clear();
    platform::showWindow(b, SW_SHOWNA);
    // SW_SHOWNA shows b without activating it, so only the press switches activation from a to b.
    platform::windowInput::mouseButton(b, POINT{1, 1}, WM_LBUTTONDOWN, MK_LBUTTON);
    EXPECT_EQ(activationLog, (std::vector<std::string>{"a window 0", "b window 1"}))
        << "a press activates, the app stays active";

    activationLog.clear();
    platform::windowInput::activateApp(b, false);
    // Deactivating the app deactivates b first, then sends WM_ACTIVATEAPP 0 to each window.
    EXPECT_EQ(activationLog, (std::vector<std::string>{"b window 0", "b app 0", "a app 0"}));
    platform::destroyWindow(a);
    platform::destroyWindow(b);
    windowtest::pumpPending();
}

} // namespace
