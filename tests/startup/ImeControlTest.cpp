// IME modes as the desktop's text input: what each mode switches and that the
// end of the run gives back the state found at start.
#include "app/UxImeControl.h"
#include "platform/input/TextInput.h"

#include <gtest/gtest.h>

namespace {

TEST(ImeControlTest, ModesAndRestore) {
    struct Case {
        int mode;
        bool startState;
        bool duringRun;
    };
    const Case cases[] = {
        {0, true, false}, {1, true, false},  {2, true, true},
        {3, true, true},  {0, false, false}, {2, false, false},
    };
    for (const Case& c : cases) {
        platform::setTextInputEnabled(c.startState);
        UxImeControl control;
        control.apply(c.mode);
        EXPECT_EQ(platform::textInputEnabled(), c.duringRun) << "mode " << c.mode;
        control.restore();
        EXPECT_EQ(platform::textInputEnabled(), c.startState) << "mode " << c.mode;
    }
    platform::setTextInputEnabled(true);
}

TEST(ImeControlTest, RestoreWithoutApplyChangesNothing) {
    platform::setTextInputEnabled(false);
    UxImeControl control;
    control.restore();
    EXPECT_FALSE(platform::textInputEnabled());
    platform::setTextInputEnabled(true);
}

} // namespace
