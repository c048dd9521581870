// IME modes as input contexts: modes 0 and 1 take the input context from the
// main window and the game's windows below it, never from an edit box with
// its own, and the end of the run gives it back.
#include "app/UxImeControl.h"
#include "platform/input/InputContext.h"
#include "tests/window/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Windows {
    Windows() {
        windowtest::registerTestClass("ImeTest", platform::defWindowProc);
        main = platform::createWindow(0, "ImeTest", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                      nullptr, nullptr);
        game = platform::createWindow(0, "ImeTest", "", WS_CHILD, 0, 0, 50, 50, main, nullptr,
                                      nullptr, nullptr);
        edit = platform::createWindow(0, "ImeTest", "", WS_CHILD, 0, 0, 20, 10, game, nullptr,
                                      nullptr, nullptr);
        platform::setInputContext(edit, platform::InputContext::Own);
    }
    ~Windows() { platform::destroyWindow(main); }
    HWND main, game, edit;
};

TEST(ImeControlTest, ModesAndRestore) {
    const struct {
        int mode;
        bool gameHasContext;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const auto& c : cases) {
        Windows windows;
        UxImeControl control;
        control.apply(c.mode, windows.main);
        EXPECT_EQ(platform::hasInputContext(windows.main), c.gameHasContext) << c.mode;
        EXPECT_EQ(platform::hasInputContext(windows.game), c.gameHasContext) << c.mode;
        EXPECT_TRUE(platform::hasInputContext(windows.edit)) << c.mode;
        control.restore();
        EXPECT_TRUE(platform::hasInputContext(windows.game)) << c.mode;
    }
}

TEST(ImeControlTest, RestoreWithoutApplyChangesNothing) {
    Windows windows;
    platform::setInputContext(windows.main, platform::InputContext::None);
    UxImeControl control;
    control.restore();
    EXPECT_FALSE(platform::hasInputContext(windows.game));
}

} // namespace
