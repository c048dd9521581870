// Mouse capture, positions past the window's edges, and the cursor's show
// counter.
#include "InputTestSupport.h"

#include "platform/input/CursorVisibility.h"
#include "platform/input/WindowInput.h"

namespace {

int signedX(LPARAM lParam) {
    // The cast turns the low word back into a signed value, so a position of -50 sent as 0xFFCE
    // reads as -50.
    return std::int16_t(LOWORD(lParam));
}
int signedY(LPARAM lParam) {
    return std::int16_t(HIWORD(lParam));
}

TEST(Mouse, ADragPastTheEdgesKeepsSignedPositions) {
    inputtest::RecordingBackend backend;
    const HWND top = inputtest::makeTopLevel();
    const HWND child = inputtest::makeChild(top, 20, 10, 50, 40);
    // With the capture on the child, moves outside it still go to it, in its own coordinates: -30
    // - 20 = -50 and 130 - 10 = 120.
    platform::setCapture(child);
    // Past the left and top edges, then past the right and bottom ones.
    inputtest::play("0 move -30 -8\n0 move 250 130\n");
    platform::releaseCapture();
    const std::vector<inputtest::Logged> moves = inputtest::logged(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].window, child);
    EXPECT_EQ(signedX(moves[0].lParam), -50);
    EXPECT_EQ(signedY(moves[0].lParam), -18);
    EXPECT_EQ(signedX(moves[1].lParam), 230);
    EXPECT_EQ(signedY(moves[1].lParam), 120);
    // The screen position is top's point plus (100, 50): 250 + 100 = 350 and 130 + 50 = 180.
    const POINT screen = platform::windowInput::lastMousePosition();
    EXPECT_EQ(screen.x, 350);
    EXPECT_EQ(screen.y, 180);
    EXPECT_EQ(backend.calls(), (std::vector<std::string>{"capture", "release"}))
        << "the desktop is asked to keep reporting the mouse";
    platform::destroyWindow(top);
}

TEST(Mouse, TheCursorShowsWhileItsCountIsNotNegative) {
    inputtest::RecordingBackend backend;
    ASSERT_TRUE(platform::isCursorShown());
    // showCursor returns the count after the step, starting here from 0.
    EXPECT_EQ(platform::showCursor(false), -1);
    EXPECT_FALSE(platform::isCursorShown());
    EXPECT_EQ(platform::showCursor(false), -2);
    EXPECT_EQ(platform::showCursor(true), -1);
    EXPECT_FALSE(platform::isCursorShown()) << "two hides need two shows";
    EXPECT_EQ(platform::showCursor(true), 0);
    EXPECT_TRUE(platform::isCursorShown());
    EXPECT_EQ(platform::showCursor(true), 1);
    EXPECT_EQ(platform::showCursor(false), 0);
    EXPECT_TRUE(platform::isCursorShown());
    // The backend gets cursor 0 when the count goes from 0 to -1 and cursor 1 when it goes from -1
    // back to 0; the steps to -2 and to 1 bring no calls.
    EXPECT_EQ(backend.calls(), (std::vector<std::string>{"cursor 0", "cursor 1"}))
        << "the desktop hears only of crossings";
}

} // namespace
