// Windows and their messages: handles, classes, one window procedure per
// window, a window tree, per-thread queues, painting from invalid regions,
// timers, focus, activation, capture and cursors. A window belongs to the
// thread that created it; its procedure runs only on that thread. Other
// threads reach it through posted and sent messages.
#pragma once

#include "platform/system/MessageQueue.h"
#include "platform/WinMessages.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>

using LONG_PTR = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, std::uintptr_t, DWORD);
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
using HICON = HANDLE;
struct HMENU__;
using HMENU = HMENU__*;

struct WNDCLASSEX {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCTSTR lpszMenuName;
    LPCTSTR lpszClassName;
    HICON hIconSm;
};

struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCTSTR lpszName;
    LPCTSTR lpszClass;
    DWORD dwExStyle;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

struct MINMAXINFO {
    POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

namespace platform {

// Classes. registerClass fails (returns false) when the class exists.
bool registerClass(const WNDCLASSEX& cls);
bool unregisterClass(const char* className);
bool classInfo(const char* className, WNDCLASSEX* out);

// Creation and destruction. The window belongs to the calling thread.
HWND createWindow(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                  int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param);
// Only the owning thread destroys a window; other threads get false.
bool destroyWindow(HWND window);
bool isWindow(HWND window);
ThreadId windowThread(HWND window);

// Tree.
HWND getParent(HWND window);
HWND getAncestor(HWND window, UINT kind);
bool isChild(HWND parent, HWND window);
HWND findWindow(const char* className, const char* title);
HWND windowFromPoint(POINT screenPoint);

// Window longs: the procedure, the style and the extra bytes (index >= 0).
LONG_PTR getWindowLongPtr(HWND window, int index);
LONG_PTR setWindowLongPtr(HWND window, int index, LONG_PTR value);
LRESULT callWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT defWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Placement (child windows in their parent's client coordinates, top-level
// windows in screen coordinates; a top-level window's client area is the
// whole window: its frame is drawn by the desktop).
bool getWindowRect(HWND window, RECT* out);
bool getClientRect(HWND window, RECT* out);
bool clientToScreen(HWND window, POINT* point);
bool screenToClient(HWND window, POINT* point);
bool moveWindow(HWND window, int x, int y, int width, int height, bool repaint);
bool setWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
bool showWindow(HWND window, int command);
bool isWindowVisible(HWND window);
bool isIconic(HWND window);
bool isZoomed(HWND window);
bool enableWindow(HWND window, bool enable);
bool isWindowEnabled(HWND window);
bool setWindowText(HWND window, const char* text);
int getWindowText(HWND window, char* buffer, int size);
int getSystemMetrics(int index);

// Messages.
LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool postThreadMessage(ThreadId thread, UINT message, WPARAM wParam, LPARAM lParam);
void postQuitMessage(int exitCode);
// Returns 0 for WM_QUIT, -1 for an invalid window filter, otherwise 1.
int getMessage(MSG* msg, HWND window, UINT first, UINT last);
bool peekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
bool translateMessage(const MSG* msg);
LRESULT dispatchMessage(const MSG* msg);
// Waits until a message arrives for the calling thread or timeoutMs passes;
// sent messages are served meanwhile. Returns false on timeout.
bool waitMessage(DWORD timeoutMs);

// Painting.
bool invalidateRect(HWND window, const RECT* rect, bool erase);
bool validateRect(HWND window, const RECT* rect);
bool getUpdateRect(HWND window, RECT* rect, bool erase);
bool updateWindow(HWND window);
HDC beginPaint(HWND window, PAINTSTRUCT* paint);
bool endPaint(HWND window, const PAINTSTRUCT* paint);
HDC getDC(HWND window);
void releaseDC(HWND window, HDC dc);

// The pixels a device context may touch: a 32-bit frame (blue, green, red,
// unused), the window's client origin in it and the clip rectangle in client
// coordinates, already inside the frame. A 32-bit surface's context gives its
// whole picture (pitch negative for rows stored bottom-up); an 8-bit one
// gives nothing here (see DeviceContext.h).
template <class Pixel> struct BasicPixelAccess {
    Pixel* frame;
    int pitch;
    POINT origin;
    RECT clip;
    Pixel* at(int x, int y) const { return frame + (origin.y + y) * pitch + (origin.x + x); }
};
using PixelAccess = BasicPixelAccess<std::uint32_t>;
using PixelReadAccess = BasicPixelAccess<const std::uint32_t>;
// Runs draw with the frame locked; draw writes only inside clip.
void drawPixels(HDC dc, const std::function<void(const PixelAccess&)>& draw);
// Runs read with the frame locked, for copying pixels out of it (grabbing a
// window's picture); the frame does not count as changed, so nothing is
// presented again for it.
void readPixels(HDC dc, const std::function<void(const PixelReadAccess&)>& read);
void fillRect(HDC dc, const RECT* rect, COLORREF colour);
HBRUSH createSolidBrush(COLORREF colour);
HBRUSH sysColorBrush(int index);
void deleteBrush(HBRUSH brush);

// Timers; WM_TIMER is generated when the owning thread looks for messages.
std::uintptr_t setTimer(HWND window, std::uintptr_t id, UINT elapseMs, TIMERPROC proc);
bool killTimer(HWND window, std::uintptr_t id);

// Focus, activation, capture.
HWND setFocus(HWND window);
HWND getFocus();
HWND setActiveWindow(HWND window);
HWND getActiveWindow();
bool setForegroundWindow(HWND window);
HWND getForegroundWindow();
HWND setCapture(HWND window);
bool releaseCapture();
HWND getCapture();

// Cursors. loadCursor takes a standard cursor number (IDC_*);
// loadCursorFromFile reads a Windows cursor file (.cur) named by a
// Windows-style path and gives null when it cannot. destroyCursor frees
// cursors from files only.
HCURSOR loadCursor(int standardId);
HCURSOR loadCursorFromFile(const char* path);
void destroyCursor(HCURSOR cursor);
HCURSOR setCursor(HCURSOR cursor);
HCURSOR getCursor();
bool getCursorPos(POINT* screenPoint);

} // namespace platform
