/*
 * Exercises the platform window layer. The cases cover painting from the invalid region, children
 * clipped into their top-level frame's image, BMP and PNG saving, window and thread timers, extra
 * bytes and subclassing through setWindowLongPtr, sendMessage across threads in both directions,
 * destroy by the owning thread only, refused creation, and windows of ended threads. Each test
 * registers its class by name and drives messages with pumpPending or pumpUntil. Window procedures
 * record what they see into globals that the tests reset before use.
 */
#include "WindowTestSupport.h"

#include "platform/system/Thread.h"
#include "platform/window/WindowFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

using namespace platform;
using windowtest::pumpPending;
using windowtest::pumpUntil;

namespace {

// Filled by paintingProc and reset to {} by the test before it pumps.
struct PaintLog {
    int paints = 0;
    RECT lastPaint{};
    int erases = 0;
};
PaintLog paintLog;

// Paints the whole invalid rectangle red and logs it. WM_ERASEBKGND is counted, then passed on to
// defWindowProc.
LRESULT paintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = beginPaint(window, &paint);
        ++paintLog.paints;
        paintLog.lastPaint = paint.rcPaint;
        fillRect(dc, &paint.rcPaint, RGB(255, 0, 0));
        endPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        ++paintLog.erases;
    }
    return defWindowProc(window, message, wParam, lParam);
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PlatformWindow, PaintComesFromTheInvalidRegionOnly) {
    windowtest::registerTestClass("PaintTest", paintingProc, sysColorBrush(COLOR_WINDOW));
    HWND window = createWindow(0, "PaintTest", "paint", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    paintLog = {};
    // Created visible, so the whole 64×48 client is invalid: one paint of {0,0,64,48} with one
    // erase.
    pumpPending();
    EXPECT_EQ(paintLog.paints, 1);
    EXPECT_TRUE(sameRect(paintLog.lastPaint, RECT{0, 0, 64, 48}));
    EXPECT_EQ(paintLog.erases, 1);

    pumpPending();
    EXPECT_EQ(paintLog.paints, 1) << "nothing invalid, no WM_PAINT";

    const RECT part{10, 5, 20, 15};
    const RECT other{30, 30, 40, 40};
    // With erase false these ask for no background erase, so erases stays 1.
    invalidateRect(window, &part, false);
    invalidateRect(window, &other, false);
    pumpPending();
    EXPECT_EQ(paintLog.paints, 2) << "invalidations merge into one paint";
    // The bounding box of {10,5,20,15} and {30,30,40,40} is {10,5,40,40}.
    EXPECT_TRUE(sameRect(paintLog.lastPaint, RECT{10, 5, 40, 40}));
    EXPECT_EQ(paintLog.erases, 1);

    const FrameImage image = captureWindow(window);
    ASSERT_EQ(image.width, 64);
    // (12,7) lies inside part, which was painted red.
    EXPECT_EQ(image.pixel(12, 7), 0xFF0000u);
    destroyWindow(window);
    EXPECT_FALSE(isWindow(window));
}

// Default handling only; the class brush paints the background.
LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return defWindowProc(window, message, wParam, lParam);
}

TEST(PlatformWindow, ChildrenPaintIntoTheirTopLevelFrameClipped) {
    // Owned by the test and deleted at the end, after their classes are unregistered.
    HBRUSH blue = createSolidBrush(RGB(0, 0, 255));
    HBRUSH green = createSolidBrush(RGB(0, 255, 0));
    windowtest::registerTestClass("FrameTop", plainProc, blue);
    windowtest::registerTestClass("FrameChild", plainProc, green);
    HWND top = createWindow(0, "FrameTop", "top", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr,
                            nullptr, nullptr, nullptr);
    // The child hangs over the right edge: only its visible part is painted.
    HWND child = createWindow(0, "FrameChild", "", WS_CHILD | WS_VISIBLE, 30, 10, 20, 10, top,
                              nullptr, nullptr, nullptr);
    // The child spans x 30..50 and y 10..20, but top is only 40 wide, so the frame shows green
    // only for x 30..40.
    pumpPending();
    const FrameImage frame = captureWindow(top);
    EXPECT_EQ(frame.pixel(5, 5), 0x0000FFu);
    // (35,15) is inside the visible part of the child; (35,25) is below it.
    EXPECT_EQ(frame.pixel(35, 15), 0x00FF00u);
    EXPECT_EQ(frame.pixel(35, 25), 0x0000FFu);
    const FrameImage childImage = captureWindow(child);
    // The child's capture holds only its visible 10×10 part.
    EXPECT_EQ(childImage.width, 10);
    EXPECT_EQ(childImage.height, 10);

    const std::string png = ::testing::TempDir() + "frame.png";
    const std::string bmp = ::testing::TempDir() + "frame.bmp";
    EXPECT_TRUE(frame.savePng(png));
    EXPECT_TRUE(frame.saveBmp(bmp));
    std::FILE* file = std::fopen(bmp.c_str(), "rb");
    ASSERT_TRUE(file);
    std::fseek(file, 0, SEEK_END);
    // A 54-byte header (14 file plus 40 info) plus 40×30 pixels at 4 bytes each.
    EXPECT_EQ(std::ftell(file), 54 + 40 * 30 * 4);
    std::fclose(file);

    // Hiding the child repaints what it covered.
    showWindow(child, SW_HIDE);
    pumpPending();
    EXPECT_EQ(captureWindow(top).pixel(35, 15), 0x0000FFu);
    destroyWindow(top);
    // Destroying top also destroys its child.
    EXPECT_FALSE(isWindow(child));
    unregisterClass("FrameTop");
    unregisterClass("FrameChild");
    deleteBrush(blue);
    deleteBrush(green);
}

// Ids from WM_TIMER's wParam, in arrival order.
std::vector<std::uintptr_t> timerLog;
LRESULT timerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        timerLog.push_back(wParam);
        return 0;
    }
    return defWindowProc(window, message, wParam, lParam);
}

TEST(PlatformWindow, TimersRepeatUntilKilledAndDieWithTheirWindow) {
    windowtest::registerTestClass("TimerTest", timerProc);
    HWND window = createWindow(0, "TimerTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    timerLog.clear();
    // Returns the given id 7 and repeats every 15 ms.
    EXPECT_EQ(setTimer(window, 7, 15, nullptr), 7u);
    EXPECT_TRUE(pumpUntil([] { return timerLog.size() >= 3; }));
    EXPECT_EQ(timerLog.front(), 7u);
    EXPECT_TRUE(killTimer(window, 7));
    // Dispatches any WM_TIMER queued before the kill; the 60 ms pump after it must add none.
    pumpPending();
    const std::size_t seen = timerLog.size();
    pumpUntil([] { return false; }, 60);
    EXPECT_EQ(timerLog.size(), seen);

    setTimer(window, 8, 10, nullptr);
    destroyWindow(window);
    // Destroying the window removed timer 8.
    EXPECT_FALSE(killTimer(window, 8)) << "the window took its timer with it";
}

// Counted by countThreadTimer each time dispatch calls it.
std::atomic<int> threadTimerCalls{0};
void countThreadTimer(HWND, UINT, std::uintptr_t, DWORD) {
    ++threadTimerCalls;
}

TEST(PlatformWindow, ThreadTimerCallsItsProcedureThroughDispatch) {
    // With no window and id 0, setTimer picks a nonzero id. Calls reach countThreadTimer only
    // through the dispatchMessage in pumpUntil.
    const std::uintptr_t id = setTimer(nullptr, 0, 10, countThreadTimer);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(pumpUntil([] { return threadTimerCalls >= 2; }));
    EXPECT_TRUE(killTimer(nullptr, id));
}

// WM_USER + 1 answers 100 + wParam.
LRESULT extraProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) {
        return 100 + LRESULT(wParam);
    }
    return defWindowProc(window, message, wParam, lParam);
}

WNDPROC previousProc = nullptr;
// Intercepts WM_USER + 1 with wParam 0 and forwards everything else to the procedure it replaced.
LRESULT hookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1 && wParam == 0) {
        return -1;
    }
    return callWindowProc(previousProc, window, message, wParam, lParam);
}

TEST(PlatformWindow, SubclassingAndExtraBytes) {
    windowtest::registerTestClass("ExtraTest", extraProc);
    HWND window = createWindow(0, "ExtraTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    int object = 0;
    // registerTestClass reserves sizeof(LONG_PTR) extra bytes, so offset 0 holds one pointer. The
    // first set returns the previous value, 0.
    EXPECT_EQ(setWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(getWindowLongPtr(window, 0), reinterpret_cast<LONG_PTR>(&object));
    // A read at offset 4 does not fit in the single LONG_PTR of extra bytes, so it reads 0.
    EXPECT_EQ(getWindowLongPtr(window, 4), 0) << "beyond the extra bytes";

    // Setting GWLP_WNDPROC returns the procedure it replaces.
    previousProc = reinterpret_cast<WNDPROC>(
        setWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hookProc)));
    EXPECT_EQ(previousProc, extraProc);
    // The hook answers wParam 0 itself.
    EXPECT_EQ(sendMessage(window, WM_USER + 1, 0, 0), -1);
    // wParam 5 is forwarded to extraProc, which answers 105.
    EXPECT_EQ(sendMessage(window, WM_USER + 1, 5, 0), 105);
    setWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    // With the old procedure restored, wParam 0 reaches extraProc and answers 100.
    EXPECT_EQ(sendMessage(window, WM_USER + 1, 0, 0), 100);
    destroyWindow(window);
}

// Cross-thread traffic: each side's handler sends back to the other side
// while the other side is itself blocked in a send.
HWND pingWindow = nullptr;
HWND pongWindow = nullptr;
constexpr UINT PING = WM_USER + 10;
constexpr UINT ECHO = WM_USER + 11;

// PING on either window sends ECHO to the other window and adds 1, so PING(i) answers i*2 + 1:
// PING(3) gets 6 from ECHO and answers 7.
LRESULT pingPongProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PING) {
        const HWND other = window == pingWindow ? pongWindow : pingWindow;
        // The thread that owns the other window is itself blocked in a PING send and must serve
        // this ECHO.
        return sendMessage(other, ECHO, wParam, 0) + 1;
    }
    if (message == ECHO) {
        return LRESULT(wParam) * 2;
    }
    return defWindowProc(window, message, wParam, lParam);
}

TEST(PlatformWindow, CrossThreadSendsInBothDirectionsDoNotDeadlock) {
    windowtest::registerTestClass("PingPong", pingPongProc);
    pingWindow = createWindow(0, "PingPong", "ping", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr);
    std::atomic<bool> ready{false};
    std::atomic<bool> finished{false};
    std::atomic<int> wrongAnswers{0};
    constexpr int ROUNDS = 2000;
    auto worker = Thread::start(
        [&]() -> DWORD {
            // Created on the worker, so its messages are handled by the worker.
            pongWindow = createWindow(0, "PingPong", "pong", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                      nullptr, nullptr);
            ready = true;
            for (int i = 0; i < ROUNDS; ++i) {
                // The worker's PING is handled on the main thread, which sends ECHO back to the
                // worker while the worker waits.
                if (sendMessage(pingWindow, PING, WPARAM(i), 0) != LRESULT(i) * 2 + 1) {
                    ++wrongAnswers;
                }
                // Mixes posted messages into the main thread's queue alongside the sends.
                postMessage(pingWindow, WM_NULL, 0, 0);
            }
            finished = true;
            // Keeps serving for 50 ms before destroying pong.
            pumpUntil([] { return false; }, 50);
            destroyWindow(pongWindow);
            return 0;
        },
        0, false);
    ASSERT_TRUE(worker);
    // pongWindow is read below only after the worker has set ready.
    ASSERT_TRUE(pumpUntil([&] { return ready.load(); }));
    // The main thread's PINGs go to the worker's window while the worker's PINGs come here.
    for (int i = 0; i < ROUNDS; ++i) {
        if (sendMessage(pongWindow, PING, WPARAM(i), 0) != LRESULT(i) * 2 + 1) {
            ++wrongAnswers;
        }
    }
    // Keeps dispatching until the worker is done, serving its sends and posts, for at most 20 s.
    EXPECT_TRUE(pumpUntil([&] { return finished.load(); }, 20000));
    EXPECT_EQ(waitForSingleObject(*worker, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(wrongAnswers, 0);
    EXPECT_FALSE(isWindow(pongWindow));
    EXPECT_EQ(sendMessage(pongWindow, PING, 1, 0), 0) << "a dead window answers 0";
    destroyWindow(pingWindow);
}

TEST(PlatformWindow, OnlyTheOwningThreadDestroysAWindow) {
    windowtest::registerTestClass("OwnerTest", plainProc);
    HWND window =
        createWindow(0, "OwnerTest", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // Starts true, so the check below passes only if the other thread's destroyWindow returned
    // false.
    std::atomic<bool> destroyed{true};
    auto other = Thread::start(
        [&]() -> DWORD {
            // This thread does not own window, so destroyWindow fails.
            destroyed = destroyWindow(window);
            return 0;
        },
        0, false);
    waitForSingleObject(*other, INFINITE);
    EXPECT_FALSE(destroyed.load());
    EXPECT_TRUE(isWindow(window));
    EXPECT_EQ(windowThread(window), currentThreadId());
    // A close posted from elsewhere is carried out by the owner.
    postMessage(window, WM_CLOSE, 0, 0);
    // plainProc passes WM_CLOSE to defWindowProc; the window is gone once the owner has dispatched
    // it.
    EXPECT_TRUE(pumpUntil([&] { return !isWindow(window); }));
}

} // namespace

namespace {

std::vector<UINT> refusedLog;
// Logs every message, including those sent during the failed create.
LRESULT refusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    refusedLog.push_back(message);
    if (message == WM_CREATE) {
        // -1 from WM_CREATE refuses the creation.
        return -1;
    }
    return defWindowProc(window, message, wParam, lParam);
}

TEST(PlatformWindow, AWindowRefusingCreationIsDestroyedAndNotReturned) {
    windowtest::registerTestClass("RefusingTest", refusingProc);
    refusedLog.clear();
    EXPECT_EQ(createWindow(0, "RefusingTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                           nullptr, nullptr, nullptr),
              nullptr);
    // After refusing, the window still receives WM_DESTROY and WM_NCDESTROY, and createWindow
    // returns null.
    EXPECT_EQ(refusedLog, (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE,
                                             WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(createWindow(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(createWindow(0, "RefusingTest", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                           nullptr),
              nullptr)
        << "a child needs a parent";
}

} // namespace

namespace {

TEST(PlatformWindow, WindowsOfAThreadThatEndedAreGone) {
    windowtest::registerTestClass("OrphanTest", plainProc);
    HWND parent = createWindow(0, "OrphanTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    std::atomic<HWND> orphan{nullptr};
    auto worker = Thread::start(
        [&]() -> DWORD {
            // A child of parent that is owned by the worker, which ends at once without destroying
            // it.
            orphan = createWindow(0, "OrphanTest", "", WS_CHILD, 0, 0, 5, 5, parent, nullptr,
                                  nullptr, nullptr);
            return 0;
        },
        0, false);
    waitForSingleObject(*worker, INFINITE);
    // Releases the handle of the ended thread.
    worker.reset();
    ASSERT_TRUE(orphan.load());
    // The window belonged to the ended thread: send answers 0, post fails and the window is gone.
    EXPECT_EQ(sendMessage(orphan, WM_USER, 0, 0), 0) << "fails at once";
    EXPECT_FALSE(postMessage(orphan, WM_USER, 0, 0));
    EXPECT_FALSE(isWindow(orphan));
    EXPECT_TRUE(isWindow(parent));
    // parent was created without WS_VISIBLE; SW_SHOWNA shows it so that windowFromPoint can find
    // it.
    showWindow(parent, SW_SHOWNA);
    // (1,1) lies where the 5×5 child used to be.
    EXPECT_EQ(windowFromPoint(POINT{1, 1}), parent) << "the child no longer covers it";
    destroyWindow(parent);
}

} // namespace
