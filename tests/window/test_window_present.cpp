// What reaches the screen: invalid and damaged regions as rectangle lists,
// presents of only the damage paced to the refresh (read from the headless
// present log on a manual clock), clipping that keeps a parent's paint off
// its children, nested frame access, the lock rule check, and timers and
// wait time-outs on the manual clock.
#include "WindowTestSupport.h"

#include "foundation/FCCriticalSection.h"
#include "platform/system/Event.h"
#include "platform/system/LockCheck.h"
#include "platform/system/ManualClock.h"
#include "platform/system/Thread.h"
#include "platform/window/Region.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/headless/HeadlessWindowBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;
using windowtest::pumpPending;

namespace {

long long areaOf(const Region& region) {
    long long total = 0;
    for (const RECT& r : region.rects()) {
        total += (long long)(r.right - r.left) * (r.bottom - r.top);
    }
    return total;
}

bool disjoint(const Region& region) {
    const auto& rects = region.rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            if (!isEmptyRect(intersectRects(rects[i], rects[j]))) {
                return false;
            }
        }
    }
    return true;
}

TEST(Region, KeepsFarRectanglesApartAndJoinsNeighbours) {
    struct Case {
        const char* name;
        std::vector<RECT> added;
        std::size_t rects;
        long long area;
    };
    const Case cases[] = {
        {"two far corners", {{0, 0, 10, 10}, {630, 470, 640, 480}}, 2, 200},
        {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 1, 200},
        {"overlapping", {{0, 0, 10, 10}, {5, 0, 15, 10}}, 1, 150},
        {"inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, 1, 10000},
        {"covering others", {{10, 10, 20, 20}, {50, 50, 60, 60}, {0, 0, 100, 100}}, 1, 10000},
        {"crossing bars", {{0, 40, 100, 60}, {40, 0, 60, 100}}, 3, 3600},
    };
    for (const Case& c : cases) {
        Region region;
        for (const RECT& r : c.added) {
            region.add(r);
        }
        EXPECT_EQ(region.rects().size(), c.rects) << c.name;
        EXPECT_EQ(areaOf(region), c.area) << c.name;
        EXPECT_TRUE(disjoint(region)) << c.name;
    }
}

TEST(Region, StaysWithinItsCapAndSubtractsExactly) {
    Region region;
    for (int i = 0; i < 40; ++i) {
        region.add(RECT{i * 20, (i % 5) * 30, i * 20 + 5, (i % 5) * 30 + 5});
    }
    EXPECT_LE(region.rects().size(), Region::CAP);
    EXPECT_TRUE(disjoint(region));
    for (int i = 0; i < 40; ++i) {
        const RECT r{i * 20, (i % 5) * 30, i * 20 + 5, (i % 5) * 30 + 5};
        Region inside = region;
        inside.clip(r);
        EXPECT_EQ(areaOf(inside), 25) << "rectangle " << i << " is still covered";
    }

    Region frame(RECT{0, 0, 100, 100});
    frame.subtract(RECT{40, 40, 60, 60});
    EXPECT_EQ(areaOf(frame), 10000 - 400);
    EXPECT_TRUE(disjoint(frame));
    Region other(RECT{50, 0, 150, 100});
    frame.intersect(other);
    EXPECT_EQ(areaOf(frame), 5000 - 200);
}

// The window tests below present through a headless backend of their own,
// on a manual clock that only the test moves.
class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::install(&clock);
        setWindowBackend(&backend);
        backend.keepPresentedImages(true);
    }
    void TearDown() override {
        setWindowBackend(nullptr);
        Clock::install(nullptr);
    }
    std::vector<PresentRecord> presentsOf(HWND window) {
        std::vector<PresentRecord> found;
        for (PresentRecord& record : backend.presents()) {
            if (record.window == window) {
                found.push_back(std::move(record));
            }
        }
        return found;
    }

    ManualClock clock{1000, false};
    HeadlessWindowBackend backend;
};

std::atomic<int> drawCalls{0};
COLORREF paintColour = RGB(255, 0, 0);

LRESULT colourProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = beginPaint(window, &paint);
        drawPixels(dc, [&](const PixelAccess& pixels) {
            ++drawCalls;
            for (int y = pixels.clip.top; y < pixels.clip.bottom; ++y) {
                for (int x = pixels.clip.left; x < pixels.clip.right; ++x) {
                    *pixels.at(x, y) = GetRValue(paintColour) << 16 | GetGValue(paintColour) << 8 |
                                       GetBValue(paintColour);
                }
            }
        });
        endPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        return 1;
    }
    return defWindowProc(window, message, wParam, lParam);
}

HWND createColourWindow(HWND parent, RECT rect) {
    windowtest::registerTestClass("PresentColour", colourProc);
    const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
    return createWindow(0, "PresentColour", "", style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
}

TEST_F(PresentTest, OnlyTheDamageIsUploadedAndTwoCornersStayTwoRectangles) {
    HWND window = createColourWindow(nullptr, RECT{0, 0, 1280, 720});
    pumpPending();
    ASSERT_EQ(presentsOf(window).size(), 1u);
    EXPECT_EQ(presentsOf(window)[0].damage.size(), 1u) << "the first present is the whole frame";
    clock.advance(100);

    paintColour = RGB(0, 255, 0);
    drawCalls = 0;
    const RECT small{100, 200, 300, 250};
    invalidateRect(window, &small, false);
    pumpPending();
    auto presents = presentsOf(window);
    ASSERT_EQ(presents.size(), 2u);
    ASSERT_EQ(presents[1].damage.size(), 1u);
    EXPECT_EQ(presents[1].damage[0].left, 100);
    EXPECT_EQ(presents[1].damage[0].bottom, 250);
    EXPECT_EQ(presents[1].image.pixel(150, 220), 0x00FF00u);
    EXPECT_EQ(presents[1].image.pixel(150, 260), 0xFF0000u);
    clock.advance(100);

    drawCalls = 0;
    const RECT topLeft{0, 0, 8, 8};
    const RECT bottomRight{1272, 712, 1280, 720};
    invalidateRect(window, &topLeft, false);
    invalidateRect(window, &bottomRight, false);
    pumpPending();
    EXPECT_EQ(drawCalls, 2) << "the draw callback runs once per invalid rectangle";
    presents = presentsOf(window);
    ASSERT_EQ(presents.size(), 3u);
    EXPECT_EQ(presents[2].damage.size(), 2u);
    EXPECT_EQ(presents[2].image.pixel(640, 360), 0xFF0000u) << "the middle was not painted";
    destroyWindow(window);
    paintColour = RGB(255, 0, 0);
}

TEST_F(PresentTest, AtMostOnePresentPerRefreshAndAtOnceWhenIdle) {
    HWND window = createColourWindow(nullptr, RECT{0, 0, 64, 64});
    pumpPending();
    ASSERT_EQ(presentsOf(window).size(), 1u) << "an idle window presents at once";
    for (int i = 0; i < 5; ++i) {
        invalidateRect(window, nullptr, false);
        pumpPending();
    }
    EXPECT_EQ(presentsOf(window).size(), 1u) << "repaints within the refresh wait";
    clock.advance(16);
    pumpPending();
    EXPECT_EQ(presentsOf(window).size(), 1u);
    clock.advance(1);
    pumpPending();
    const auto presents = presentsOf(window);
    ASSERT_EQ(presents.size(), 2u) << "the waiting repaints present together";
    EXPECT_EQ(presents[1].time - presents[0].time, 17u) << "60 Hz, rounded up";
    destroyWindow(window);
}

// A child owned by another thread that does not repaint until told to: the
// parent's repaint must not reach the screen over it.
TEST_F(PresentTest, AParentNeverPaintsOverAChildOfAnotherThread) {
    HWND top = createColourWindow(nullptr, RECT{0, 0, 100, 100});
    Event childPainted(true, false);
    Event finish(true, false);
    std::atomic<HWND> child{nullptr};
    auto owner = Thread::start(
        [&] {
            child = createColourWindow(top, RECT{20, 20, 60, 60});
            updateWindow(child);
            childPainted.set();
            WaitObject* objects[] = {&finish};
            while (msgWaitForMultipleObjects(1, objects, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
                pumpPending();
            }
            destroyWindow(child);
            return DWORD(0);
        },
        0, false);
    waitForSingleObject(childPainted, INFINITE);
    clock.advance(20);
    pumpPending();
    ASSERT_FALSE(presentsOf(top).empty());
    ASSERT_EQ(presentsOf(top).back().image.pixel(30, 30), 0xFF0000u);

    // Both windows red; the parent alone repaints blue, its thread only.
    clock.advance(100);
    paintColour = RGB(0, 0, 255);
    {
        const RECT everything{0, 0, 100, 100};
        PAINTSTRUCT paint{};
        invalidateRect(top, &everything, false);
        HDC dc = beginPaint(top, &paint);
        fillRect(dc, &paint.rcPaint, RGB(0, 0, 255));
        endPaint(top, &paint);
    }
    pumpPending();
    const auto presents = presentsOf(top);
    ASSERT_GE(presents.size(), 2u);
    EXPECT_EQ(presents.back().image.pixel(5, 5), 0x0000FFu);
    for (const PresentRecord& record : presents) {
        EXPECT_NE(record.image.pixel(30, 30), 0x0000FFu)
            << "parent over its child at " << record.time;
    }
    finish.set();
    waitForSingleObject(*owner, INFINITE);
    destroyWindow(top);
    paintColour = RGB(255, 0, 0);
}

TEST_F(PresentTest, NestedFrameAccessGoesOn) {
    HWND window = createColourWindow(nullptr, RECT{0, 0, 32, 32});
    pumpPending();
    HDC dc = getDC(window);
    HDC second = getDC(window);
    std::uint32_t readBack = 0;
    drawPixels(dc, [&](const PixelAccess& pixels) {
        *pixels.at(1, 1) = 0x123456;
        readPixels(second, [&](const PixelReadAccess& read) { readBack = *read.at(1, 1); });
        fillRect(second, nullptr, RGB(0, 0, 0));
        // The callback may look for messages, which presents.
        pumpPending();
    });
    releaseDC(window, second);
    releaseDC(window, dc);
    EXPECT_EQ(readBack, 0x123456u);
    destroyWindow(window);
}

LRESULT answeringProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_USER ? 7 : defWindowProc(window, message, wParam, lParam);
}

TEST(LockCheck, ASendToAnotherThreadHoldingACriticalSectionIsReported) {
    windowtest::registerTestClass("LockCheckAnswer", answeringProc);
    std::atomic<HWND> window{nullptr};
    Event finish(true, false);
    auto owner = Thread::start(
        [&] {
            window = createWindow(0, "LockCheckAnswer", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
            WaitObject* objects[] = {&finish};
            while (msgWaitForMultipleObjects(1, objects, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
                windowtest::pumpPending();
            }
            destroyWindow(window);
            return DWORD(0);
        },
        0, false);
    ASSERT_TRUE(windowtest::pumpUntil([&] { return window.load() != nullptr; }));

    const unsigned before = sendsUnderLock();
    EXPECT_EQ(sendMessage(window, WM_USER, 0, 0), 7);
    EXPECT_EQ(sendsUnderLock(), before) << "no lock held";
    FCCriticalSection section;
    {
        FCAutoLock outer(section);
        FCAutoLock inner(section);
        EXPECT_EQ(locksHeld(), 2);
        EXPECT_EQ(sendMessage(window, WM_USER, 0, 0), 7);
    }
    EXPECT_EQ(sendsUnderLock(), before + 1);
    EXPECT_EQ(locksHeld(), 0);
    {
        FCAutoLock held(section);
        HWND own = createWindow(0, "LockCheckAnswer", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                nullptr, nullptr);
        EXPECT_EQ(sendMessage(own, WM_USER, 0, 0), 7);
        destroyWindow(own);
    }
    EXPECT_EQ(sendsUnderLock(), before + 1) << "a send on the own thread is a call";
    finish.set();
    waitForSingleObject(*owner, INFINITE);
}

TEST_F(PresentTest, TimersAndWaitTimeOutsRunOnTheManualClock) {
    HWND window = createColourWindow(nullptr, RECT{0, 0, 8, 8});
    pumpPending();
    setTimer(window, 5, 100, nullptr);
    MSG msg;
    clock.advance(99);
    EXPECT_FALSE(peekMessage(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE));
    clock.advance(1);
    ASSERT_TRUE(windowtest::pumpUntil(
        [&] { return peekMessage(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE); }));
    EXPECT_EQ(msg.wParam, 5u);
    killTimer(window, 5);

    Event never(true, false);
    std::atomic<std::uint64_t> waited{0};
    std::atomic<DWORD> result{0};
    auto waiting = Thread::start(
        [&] {
            const std::uint64_t start = Clock::current().milliseconds();
            result = waitForSingleObject(never, 500);
            waited = Clock::current().milliseconds() - start;
            return DWORD(0);
        },
        0, false);
    while (waitForSingleObject(*waiting, 0) == WAIT_TIMEOUT) {
        clock.advance(50);
        std::this_thread::yield();
    }
    EXPECT_EQ(result, WAIT_TIMEOUT);
    EXPECT_GE(waited, 500u);
    destroyWindow(window);
}

// A thread in a wait of its own does the backend's waiting work (the
// desktop's main thread presents there) whenever it wakes.
class WaitWorkCounter : public HeadlessWindowBackend {
public:
    void presentWhileWaiting() override {
        if (MessageQueue::current().threadId() == waiter) {
            ++calls;
        }
    }
    std::atomic<ThreadId> waiter{0};
    std::atomic<int> calls{0};
};

TEST(WaitWork, AWaitingThreadDoesItsWaitingWork) {
    ManualClock clock(0, false);
    Clock::install(&clock);
    WaitWorkCounter counter;
    setWindowBackend(&counter);
    counter.waiter = MessageQueue::current().threadId();
    Event never(true, false);
    // The nudger cannot know when the wait begins: it nudges and moves the
    // clock on until the wait has timed out.
    std::atomic<bool> waited{false};
    auto nudger = Thread::start(
        [&] {
            while (!waited) {
                MessageQueue::ofThread(counter.waiter)->nudge();
                clock.advance(40);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return DWORD(0);
        },
        0, false);
    EXPECT_EQ(waitForSingleObject(never, 30), WAIT_TIMEOUT);
    waited = true;
    EXPECT_GE(counter.calls, 1);
    waitForSingleObject(*nudger, INFINITE);
    setWindowBackend(nullptr);
    Clock::install(nullptr);
}

} // namespace
