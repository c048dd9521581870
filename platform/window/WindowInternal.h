// Operations that the parts of the window system share among themselves.
// Functions taking a WindowRecord need the registry lock held.
#pragma once

#include "platform/system/Clock.h"
#include "platform/window/WindowRegistry.h"

namespace platform {

ThreadId callingThread();
// Makes the thread look for messages again (new paint or timer messages).
void wakeThread(ThreadId thread);
// Wakes the thread for its own work (pumping, presenting) without counting
// as a message that ends a message wait.
void nudgeThread(ThreadId thread);

// WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE as the window's state has them.
DWORD stateStyle(const WindowRecord& record);
// The screen position of the window's client origin.
POINT screenOrigin(const WindowRecord& record);
// The position of the window's client origin in its top-level frame.
POINT frameOrigin(const WindowRecord& record);
// The part of the frame the window may paint, in client coordinates.
RECT visibleClientRect(const WindowRecord& record);
// The same without what its shown children and the shown siblings above it
// or above one of its ancestors cover: every window paints as
// WS_CLIPCHILDREN and WS_CLIPSIBLINGS ask, whether or not it has them, so
// that a parent never paints over a child that another thread has yet to
// paint again.
Region paintableRegion(const WindowRecord& record);
// Shown with all its ancestors; with paintable, a minimised top-level window
// does not count as shown.
bool isShownOnScreen(const WindowRecord& record, bool paintable);
WindowRecord* topLevelOf(WindowRecord& record);
// The deepest shown and enabled child of window under point (client
// coordinates of window, made those of the result); window itself when no
// child is there.
HWND childAtPoint(HWND window, POINT& point);
// Moves the window in its sibling list: after insertAfter, or to the top
// (HWND_TOP), or to the bottom (HWND_BOTTOM).
void reorderSibling(WindowRecord& record, HWND insertAfter);

struct ShowChange {
    bool wasVisible = false;
    bool visibleNow = false;
    bool visibilityChanged = false;
    bool topLevel = false;
    bool activate = false;
    int sizeKind = -1; // WM_SIZE kind to send, -1 for none
};
ShowChange applyShowCommand(WindowRecord& record, int command);

// The handles of a window's children, copied so that the tree may change
// while they are visited.
std::vector<HWND> childWindows(HWND window);

// Painting helpers (WindowPaint.cpp).
void invalidateTree(HWND window);
// Invalidates what the window covered at rect (parent coordinates) in its
// parent, now that it moved or was hidden.
void exposeArea(HWND window, const RECT& rect);
// The colour of a brush or of a class background's system colour index + 1.
bool brushColour(HBRUSH brush, COLORREF* colour);
// The first window of the thread passing the filter that needs painting.
HWND windowToPaint(ThreadId thread, HWND filter);

// Removes the windows of a thread that has ended, and their children,
// without messages.
void forgetWindowsOfThread(ThreadId thread);

// Focus, capture, activation and timers forget a destroyed window.
void forgetWindowState(HWND window);
// The thread's next due timer whose window passes the filter, as WM_TIMER.
bool takeDueTimer(ThreadId thread, HWND filter, bool remove, MSG* msg);
void killWindowTimers(HWND window);
// Whether a message for window passes a getMessage window filter.
bool passesWindowFilter(HWND filter, HWND window);

} // namespace platform
