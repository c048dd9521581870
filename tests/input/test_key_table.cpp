// The key table behind GetAsyncKeyState: held keys, the pressed-since-last-
// query latch, mouse buttons, the two sides of modifiers, and keys that
// arrive while no window of ours has the focus.
#include "InputTestSupport.h"

#include "platform/input/KeyTable.h"
#include "platform/input/WindowInput.h"

namespace {

using platform::getAsyncKeyState;

// Reads every key once, so that old presses do not count.
void clearLatches() {
    for (int key = 0; key < 256; ++key) {
        getAsyncKeyState(key);
    }
}

TEST(KeyTable, APressIsLatchedUntilTheNextQuery) {
    const HWND top = inputtest::makeTopLevel();
    clearLatches();
    inputtest::play("0 key 65\n");
    EXPECT_EQ(getAsyncKeyState('A'), 1) << "released, but pressed since the last query";
    EXPECT_EQ(getAsyncKeyState('A'), 0) << "the query cleared the latch";

    inputtest::play("0 keydown 66\n");
    EXPECT_EQ(std::uint16_t(getAsyncKeyState('B')), 0x8001);
    EXPECT_EQ(std::uint16_t(getAsyncKeyState('B')), 0x8000) << "held, no new press";
    inputtest::play("0 keyup 66\n0 keydown 66\n");
    EXPECT_EQ(std::uint16_t(getAsyncKeyState('B')), 0x8001) << "pressed again";
    inputtest::play("0 keyup 66\n");
    EXPECT_EQ(getAsyncKeyState(0x07), 0) << "a key never pressed";
    platform::destroyWindow(top);
}

TEST(KeyTable, MouseButtonsAreKeys) {
    const HWND top = inputtest::makeTopLevel();
    clearLatches();
    inputtest::play("0 press 10 10\n");
    EXPECT_EQ(std::uint16_t(getAsyncKeyState(VK_LBUTTON)), 0x8001);
    EXPECT_TRUE(platform::windowInput::isLeftButtonDown());
    inputtest::play("0 release 10 10\n0 click 20 20 right\n0 press 5 5 middle\n");
    EXPECT_EQ(getAsyncKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(getAsyncKeyState(VK_RBUTTON), 1);
    EXPECT_EQ(std::uint16_t(getAsyncKeyState(VK_MBUTTON)), 0x8001);

    // The extra buttons come from the desktop only.
    platform::windowInput::mouseButton(top, POINT{5, 5}, WM_XBUTTONDOWN, WPARAM(XBUTTON2) << 16);
    EXPECT_EQ(std::uint16_t(getAsyncKeyState(VK_XBUTTON2)), 0x8001);
    EXPECT_EQ(getAsyncKeyState(VK_XBUTTON1), 0);
    platform::windowInput::mouseButton(top, POINT{5, 5}, WM_XBUTTONUP, WPARAM(XBUTTON2) << 16);
    inputtest::play("0 release 5 5 middle\n");
    windowtest::pumpPending();
    EXPECT_EQ(inputtest::logged(WM_LBUTTONDOWN).size(), 1u) << "the messages still go out";
    platform::destroyWindow(top);
}

TEST(KeyTable, KeysAreRecordedWhicheverWindowHasTheFocus) {
    const HWND top = inputtest::makeTopLevel();
    clearLatches();
    // The application is inactive: no window of ours gets the key, the
    // table still has it.
    platform::windowInput::activateApp(top, false);
    platform::setFocus(nullptr);
    ASSERT_EQ(platform::windowInput::keyTarget(), nullptr);
    platform::windowInput::key(VK_ESCAPE, true, false);
    EXPECT_EQ(std::uint16_t(getAsyncKeyState(VK_ESCAPE)), 0x8001);
    platform::windowInput::key(VK_ESCAPE, false, false);
    windowtest::pumpPending();
    EXPECT_TRUE(inputtest::logged(WM_KEYDOWN).empty());

    // Another thread's window has the focus: the table is the process's.
    std::atomic<bool> done{false};
    std::thread other([&done] {
        const HWND window = inputtest::makeTopLevel();
        platform::windowInput::key(VK_SPACE, true, false);
        platform::windowInput::key(VK_SPACE, false, false);
        platform::destroyWindow(window);
        done = true;
    });
    // The other thread's activation is sent to this thread's window too.
    windowtest::pumpUntil([&done] { return done.load(); });
    other.join();
    EXPECT_EQ(getAsyncKeyState(VK_SPACE), 1);
    platform::destroyWindow(top);
}

TEST(KeyTable, EachSideOfAModifierHoldsTheSharedKey) {
    const HWND top = inputtest::makeTopLevel();
    clearLatches();
    platform::windowInput::key(VK_LSHIFT, true, false);
    platform::windowInput::key(VK_RSHIFT, true, false);
    platform::windowInput::key(VK_LSHIFT, false, false);
    EXPECT_EQ(std::uint16_t(getAsyncKeyState(VK_SHIFT)), 0x8001) << "the right side still holds";
    EXPECT_EQ(getAsyncKeyState(VK_LSHIFT), 1);
    EXPECT_EQ(std::uint16_t(getAsyncKeyState(VK_RSHIFT)), 0x8001);
    platform::windowInput::key(VK_RSHIFT, false, false);
    EXPECT_EQ(getAsyncKeyState(VK_SHIFT), 0);
    windowtest::pumpPending();
    const std::vector<inputtest::Logged> downs = inputtest::logged(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].wParam, WPARAM(VK_SHIFT)) << "messages carry the shared key";
    EXPECT_EQ(downs[1].lParam & 0x40000000, 0x40000000) << "shift was down already";
    platform::destroyWindow(top);
}

} // namespace
