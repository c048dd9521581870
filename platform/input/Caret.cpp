/*
 * Keeps one caret record per thread in a map keyed by thread id, each with a hide count, a blink
 * phase and a timer. Every change runs through restartBlink or blinkCaret into draw. draw removes
 * the thread's overlay from the frame it last used and, when the clipped rectangle shows, reports
 * the input area. It puts the overlay back only while the caret is shown and on.
 */
#include "platform/input/Caret.h"

#include "platform/window/WindowBackend.h"
#include "platform/window/WindowInternal.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {

constexpr UINT DEFAULT_BLINK_MS = 530;

std::atomic<UINT> blinkTime{DEFAULT_BLINK_MS};

struct CaretState {
    HWND window = nullptr;
    SIZE size{};
    POINT position{};
    // Starts at 1, so a new caret is hidden until its first showCaret.
    int hideLevel = 1;
    bool on = false;
    std::uintptr_t timer = 0;
    std::weak_ptr<WindowFrame> frame; // where it was last drawn
};

// Each thread's caret, touched only by that thread (the map under a lock).
std::mutex caretsMutex;
std::map<ThreadId, CaretState> carets;

// The pointer is used after the lock is released; map nodes do not move when other threads add or
// erase their own entries.
CaretState* caretOfThread() {
    std::lock_guard guard(caretsMutex);
    const auto found = carets.find(callingThread());
    return found == carets.end() ? nullptr : &found->second;
}

std::uint64_t overlayOwner() {
    return std::uint64_t(callingThread());
}

// The caret's rectangle in its top-level frame, cut to what its window
// shows; false when nothing of it shows.
bool frameRect(const CaretState& caret, RECT& out, HWND& topLevel) {
    LockedWindow record(caret.window);
    if (!record || !isShownOnScreen(*record, true)) {
        return false;
    }
    const RECT visible = visibleClientRect(*record);
    // Example: a 2x16 caret at (10,5) in a visible area {0,0,100,100} stays {10,5,12,21}; with the
    // frame origin at (4,30) it becomes {14,35,16,51}.
    RECT client{caret.position.x, caret.position.y, caret.position.x + caret.size.cx,
                caret.position.y + caret.size.cy};
    client.left = std::max(client.left, visible.left);
    client.top = std::max(client.top, visible.top);
    client.right = std::min(client.right, visible.right);
    client.bottom = std::min(client.bottom, visible.bottom);
    if (client.left >= client.right || client.top >= client.bottom) {
        return false;
    }
    const POINT origin = frameOrigin(*record);
    out = RECT{client.left + origin.x, client.top + origin.y, client.right + origin.x,
               client.bottom + origin.y};
    topLevel = topLevelOf(*record)->handle;
    return true;
}

// Puts the caret on or off its window's frame as its state says.
void draw(CaretState& caret) {
    // Clearing the old frame first means a caret that moved to another top-level window is not
    // left drawn on the first one.
    if (const std::shared_ptr<WindowFrame> old = caret.frame.lock()) {
        old->setOverlay(overlayOwner(), nullptr);
    }
    caret.frame.reset();
    RECT rect{};
    HWND topLevel = nullptr;
    if (!frameRect(caret, rect, topLevel)) {
        return;
    }
    // The input area is reported whenever the rectangle is visible on screen, even while the caret
    // is hidden or in its off phase.
    windowBackend().textInputAreaChanged(topLevel, rect);
    if (caret.hideLevel == 0 && caret.on) {
        caret.frame = frameOf(topLevel);
        if (const std::shared_ptr<WindowFrame> frame = caret.frame.lock()) {
            frame->setOverlay(overlayOwner(), &rect);
        }
    }
    windowBackend().framePainted(topLevel);
}

void blinkTimer(HWND, UINT, std::uintptr_t, DWORD) {
    blinkCaret();
}

// Shown again, or moved: on at once, the next change a blink time away.
void restartBlink(CaretState& caret) {
    caret.on = true;
    // The old timer is killed so the next toggle comes a full blink time from now; a hidden caret
    // gets no timer.
    if (caret.timer) {
        killTimer(nullptr, caret.timer);
        caret.timer = 0;
    }
    if (caret.hideLevel == 0) {
        caret.timer = setTimer(nullptr, 0, blinkTime, blinkTimer);
    }
    draw(caret);
}

bool ownsCaret(const CaretState* caret, HWND window) {
    return caret && (!window || window == caret->window);
}

} // namespace

bool createCaret(HWND window, int width, int height) {
    if (!isWindow(window) || windowThread(window) != callingThread()) {
        return false;
    }
    destroyCaret();
    RECT client{};
    getClientRect(window, &client);
    CaretState caret;
    caret.window = window;
    // Example: width 0 and height 0 in a 300-pixel-high client give a 1x300 caret.
    caret.size = SIZE{width > 0 ? width : 1, height > 0 ? height : client.bottom - client.top};
    std::lock_guard guard(caretsMutex);
    carets[callingThread()] = caret;
    return true;
}

bool destroyCaret() {
    CaretState* caret = caretOfThread();
    if (!caret) {
        return false;
    }
    // Hiding before erasing makes restartBlink kill the timer and makes draw take the overlay off
    // the frame.
    caret->hideLevel = 1;
    restartBlink(*caret);
    std::lock_guard guard(caretsMutex);
    carets.erase(callingThread());
    return true;
}

bool setCaretPos(int x, int y) {
    CaretState* caret = caretOfThread();
    if (!caret) {
        return false;
    }
    caret->position = POINT{x, y};
    restartBlink(*caret);
    return true;
}

bool getCaretPos(POINT* point) {
    const CaretState* caret = caretOfThread();
    if (!caret || !point) {
        return false;
    }
    *point = caret->position;
    return true;
}

bool showCaret(HWND window) {
    CaretState* caret = caretOfThread();
    if (!ownsCaret(caret, window)) {
        return false;
    }
    // Only the show that brings the count to 0 restarts blinking; extra shows at 0 change nothing.
    if (caret->hideLevel > 0 && --caret->hideLevel == 0) {
        restartBlink(*caret);
    }
    return true;
}

bool hideCaret(HWND window) {
    CaretState* caret = caretOfThread();
    if (!ownsCaret(caret, window)) {
        return false;
    }
    if (caret->hideLevel++ == 0) {
        restartBlink(*caret);
    }
    return true;
}

UINT getCaretBlinkTime() {
    return blinkTime;
}

bool setCaretBlinkTime(UINT milliseconds) {
    if (milliseconds == 0) {
        return false;
    }
    // Running timers keep their interval; the new time applies the next time restartBlink sets a
    // timer.
    blinkTime = milliseconds;
    return true;
}

void blinkCaret() {
    CaretState* caret = caretOfThread();
    if (caret && caret->hideLevel == 0) {
        caret->on = !caret->on;
        draw(*caret);
    }
}

bool isCaretDrawn() {
    const CaretState* caret = caretOfThread();
    return caret && caret->hideLevel == 0 && caret->on && !caret->frame.expired();
}

} // namespace platform
