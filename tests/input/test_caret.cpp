// The caret: an inverted rectangle over its window that painting does not
// erase, shown and hidden by count, blinking, and where the input method
// puts its window.
#include "InputTestSupport.h"

#include "platform/input/Caret.h"
#include "platform/window/WindowFrame.h"

namespace {

// Window procedure that fills every invalidated area with grey, so any other colour seen
// afterwards was drawn by the caret.
LRESULT paintGrey(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        const HDC dc = platform::beginPaint(window, &paint);
        platform::fillRect(dc, &paint.rcPaint, 0x808080);
        platform::endPaint(window, &paint);
        return 0;
    }
    return platform::defWindowProc(window, message, wParam, lParam);
}

// A 200x100 top-level window at (100, 50) with a 100x50 child at (20, 10), both painting grey.
class Caret : public ::testing::Test {
protected:
    void SetUp() override {
        windowtest::registerTestClass("CaretTest", paintGrey);
        top = platform::createWindow(0, "CaretTest", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 100,
                                     nullptr, nullptr, nullptr, nullptr);
        child = platform::createWindow(0, "CaretTest", "", WS_CHILD | WS_VISIBLE, 20, 10, 100, 50,
                                       top, nullptr, nullptr, nullptr);
        windowtest::pumpPending();
    }
    void TearDown() override {
        // The caret is destroyed first so that none is left for the next test.
        platform::destroyCaret();
        platform::destroyWindow(top);
    }
    // The frame's pixel at a point of the child.
    std::uint32_t pixel(int x, int y) {
        // Child coordinates are shifted by the child's offset (20, 10) in the top-level frame, and
        // the mask drops the top byte so only the colour is compared.
        return platform::frameOf(top)->snapshot().pixel(20 + x, 10 + y) & 0xFFFFFF;
    }
    HWND top = nullptr;
    HWND child = nullptr;
    static constexpr std::uint32_t grey = 0x808080;
    // Inverting grey flips each channel from 128 to 255 - 128 = 127.
    static constexpr std::uint32_t inverted = 0x7F7F7F;
};

TEST_F(Caret, ShownItInvertsItsRectangleAndPaintingKeepsIt) {
    inputtest::RecordingBackend backend;
    ASSERT_EQ(pixel(5, 5), grey);
    ASSERT_TRUE(platform::createCaret(child, 2, 12));
    ASSERT_TRUE(platform::setCaretPos(5, 4));
    EXPECT_EQ(pixel(5, 5), grey) << "a new caret is hidden";
    ASSERT_TRUE(platform::showCaret(child));
    EXPECT_TRUE(platform::isCaretDrawn());
    // A 2x12 caret at (5, 4) covers x 5 to 6 and y 4 to 15, so (6, 15) is its last pixel.
    EXPECT_EQ(pixel(5, 4), inverted);
    EXPECT_EQ(pixel(6, 15), inverted);
    EXPECT_EQ(pixel(7, 4), grey) << "two pixels wide";
    EXPECT_EQ(pixel(5, 16), grey) << "twelve high";

    platform::invalidateRect(child, nullptr, true);
    windowtest::pumpPending();
    EXPECT_EQ(pixel(5, 4), inverted) << "painting under it does not erase it";

    POINT position{};
    ASSERT_TRUE(platform::getCaretPos(&position));
    EXPECT_EQ(position.x, 5);
    EXPECT_EQ(position.y, 4);
    const std::vector<std::string> calls = backend.calls();
    ASSERT_FALSE(calls.empty());
    // The child's (20, 10) plus the caret's (5, 4) and size 2x12 give the area 25, 14, 27, 26 in
    // top-level coordinates.
    EXPECT_EQ(calls.back(), "area 25 14 27 26") << "the input method's window follows it";
}

TEST_F(Caret, ItBlinksAndHidesByCount) {
    ASSERT_TRUE(platform::createCaret(child, 1, 10));
    // showCaret accepts a null window here.
    ASSERT_TRUE(platform::showCaret(nullptr));
    EXPECT_EQ(pixel(0, 0), inverted);
    platform::blinkCaret();
    EXPECT_EQ(pixel(0, 0), grey) << "off";
    platform::blinkCaret();
    EXPECT_EQ(pixel(0, 0), inverted) << "on again";
    // The third blink turns the caret off, yet moving it draws it at the new place at once.
    platform::blinkCaret();
    ASSERT_TRUE(platform::setCaretPos(30, 20));
    EXPECT_EQ(pixel(30, 20), inverted) << "a move shows it at once";
    EXPECT_EQ(pixel(0, 0), grey);

    ASSERT_TRUE(platform::hideCaret(child));
    ASSERT_TRUE(platform::hideCaret(child));
    EXPECT_EQ(pixel(30, 20), grey);
    platform::showCaret(child);
    EXPECT_EQ(pixel(30, 20), grey) << "two hides need two shows";
    platform::showCaret(child);
    EXPECT_EQ(pixel(30, 20), inverted);
    // A show naming any window other than the caret's fails.
    EXPECT_FALSE(platform::showCaret(top)) << "not the caret's window";

    ASSERT_TRUE(platform::destroyCaret());
    EXPECT_EQ(pixel(30, 20), grey);
    // Once the caret is gone, a second destroy and any move fail.
    EXPECT_FALSE(platform::destroyCaret());
    EXPECT_FALSE(platform::setCaretPos(1, 1));
}

TEST_F(Caret, EachThreadHasItsOwnAndTheBlinkTimeIsShared) {
    ASSERT_TRUE(platform::createCaret(child, 1, 10));
    // The caret belongs to a thread: another thread may not make one for a window it does not own,
    // and it has none to destroy.
    std::thread other([this] {
        EXPECT_FALSE(platform::createCaret(child, 1, 10)) << "the window is not this thread's";
        EXPECT_FALSE(platform::destroyCaret()) << "this thread has none";
    });
    other.join();
    EXPECT_EQ(platform::getCaretBlinkTime(), 530u);
    EXPECT_TRUE(platform::setCaretBlinkTime(250));
    EXPECT_EQ(platform::getCaretBlinkTime(), 250u);
    // A blink time of zero is refused.
    EXPECT_FALSE(platform::setCaretBlinkTime(0));
    // Restores the default 530 for later tests.
    platform::setCaretBlinkTime(530);
}

} // namespace
