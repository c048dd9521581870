/*
 * Connects the program's top-level windows to SDL2. Other threads record created, changed, raised,
 * painted and destroyed windows and cursor changes in a locked Pending set. The main thread's pump
 * swaps that set out, applies it to SDL, then polls SDL's events and routes them back as window
 * messages and input. Each shown window has a Display record holding its SDL window, renderer,
 * streaming texture and last placement. Drawable sizes and the display lists are kept under the
 * mutex so any thread can read them, and full-screen mode switches sit in a fixed slot array that
 * an exit hook can restore.
 */
#include "platform/window/sdl/SdlWindowBackend.h"

#include "platform/audio/sdl/AudioSdlOutput.h"
#include "platform/display/ExitRestore.h"
#include "platform/display/FullScreen.h"
#include "platform/input/TextInput.h"
#include "platform/input/WindowInput.h"
#include "platform/system/Thread.h"
#include "platform/text/CodePage.h"
#include "platform/window/WindowCursor.h"
#include "platform/window/WindowFrame.h"
#include "platform/window/WindowInternal.h"
#include "platform/window/WindowTimers.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {

// How often the main thread looks at SDL's events while it waits.
constexpr DWORD PUMP_INTERVAL_MS = 4;

// On Linux the main thread's id equals the process id, so this holds only on the thread that
// started the process.
bool onMainThread() {
    return ::gettid() == ::getpid();
}

// Letters and digits map to the uppercase ASCII codes that virtual keys use, so SDLK_c gives 'A' +
// 2 = 'C'. Unlisted keys give 0, which route drops.
int virtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + (key - SDLK_F1);
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        // Keypad 1 to 9 map to VK_NUMPAD1 to VK_NUMPAD9; keypad 0 is outside this range and is
        // handled in the switch below.
        return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    }
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    default:
        return 0;
    }
}

// Either Shift or either Ctrl key sets the flag, since KMOD_SHIFT and KMOD_CTRL cover both sides.
WPARAM mouseKeys(Uint32 buttons) {
    return (buttons & SDL_BUTTON_LMASK ? MK_LBUTTON : 0) |
           (buttons & SDL_BUTTON_RMASK ? MK_RBUTTON : 0) |
           (buttons & SDL_BUTTON_MMASK ? MK_MBUTTON : 0) |
           (SDL_GetModState() & KMOD_SHIFT ? MK_SHIFT : 0) |
           (SDL_GetModState() & KMOD_CTRL ? MK_CONTROL : 0);
}

// Any button other than right and middle, side buttons included, is reported as the left button.
UINT buttonMessage(Uint8 button, bool down) {
    switch (button) {
    case SDL_BUTTON_RIGHT:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case SDL_BUTTON_MIDDLE:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

// Ids with no SDL counterpart fall back to the arrow.
SDL_SystemCursor systemCursor(int id) {
    switch (id) {
    case IDC_IBEAM:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT:
        return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_CROSS:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_SIZENWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case IDC_SIZENESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case IDC_SIZEWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case IDC_SIZENS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case IDC_SIZEALL:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case IDC_NO:
        return SDL_SYSTEM_CURSOR_NO;
    case IDC_HAND:
        return SDL_SYSTEM_CURSOR_HAND;
    case IDC_APPSTARTING:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Minimised, maximised or normal, as the window's state says.
void applyShowState(SDL_Window* window, Uint32 flags, bool minimized, bool maximized) {
    // Each branch calls SDL only when SDL's flags disagree, so repeated applyState calls do not
    // trigger the change again. Minimised wins over maximised.
    if (minimized && !(flags & SDL_WINDOW_MINIMIZED)) {
        SDL_MinimizeWindow(window);
    } else if (!minimized && maximized && !(flags & SDL_WINDOW_MAXIMIZED)) {
        SDL_MaximizeWindow(window);
    } else if (!minimized && !maximized &&
               (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
        SDL_RestoreWindow(window);
    }
}

// An SDL cursor for a standard cursor or for the image of a cursor file.
SDL_Cursor* makeCursor(HCURSOR cursor) {
    // No image means the handle is a standard cursor, looked up by its id.
    const CursorImage* image = cursorImage(cursor);
    if (!image) {
        return SDL_CreateSystemCursor(systemCursor(standardCursorId(cursor)));
    }
    // The pitch is four bytes per pixel, so a 32-pixel-wide image gives 128 bytes per row.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image->argb.data()), image->width, image->height, 32,
        image->width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* shape =
        surface ? SDL_CreateColorCursor(surface, image->hotspot.x, image->hotspot.y) : nullptr;
    // SDL_FreeSurface does nothing on null, so a failed surface needs no branch here.
    SDL_FreeSurface(surface);
    // A null shape leaves the current cursor in place; applyCursor caches the null and tries again
    // on the next change to this handle.
    return shape;
}

// showFullScreen compares requested modes against modes built by this same function, so bits per
// pixel must go through reportedBitsPerPixel in both places.
MonitorMode monitorMode(const SDL_DisplayMode& mode) {
    return MonitorMode{mode.w, mode.h, reportedBitsPerPixel(int(SDL_BITSPERPIXEL(mode.format))),
                       mode.refresh_rate};
}

// SDL gives width and height, RECT gives exclusive right and bottom: {10, 20, w 100, h 50} becomes
// {10, 20, 110, 70}.
RECT rectOf(const SDL_Rect& rect) {
    return RECT{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
}

// A negative count from SDL yields an empty list, and modes that cannot be read are skipped.
std::vector<MonitorMode> offeredModes(int sdlDisplay) {
    std::vector<MonitorMode> modes;
    const int count = SDL_GetNumDisplayModes(sdlDisplay);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(sdlDisplay, index, &mode) == 0) {
            modes.push_back(monitorMode(mode));
        }
    }
    sortOfferedModes(modes);
    return modes;
}

// A press where the window answers WM_NCHITTEST with HTCAPTION moves the
// window through the desktop, which alone knows where windows are on
// Wayland. Only windows of the main thread are asked: SDL asks while it
// reads its events, where waiting for another thread could deadlock.
SDL_HitTestResult captionHitTest(SDL_Window* sdlWindow, const SDL_Point* point, void*) {
    // The "hwnd" data is set only after the renderer exists, so SDL windows without it are treated
    // as normal.
    const HWND window = static_cast<HWND>(SDL_GetWindowData(sdlWindow, "hwnd"));
    if (!window || windowThread(window) != currentThreadId()) {
        return SDL_HITTEST_NORMAL;
    }
    POINT screen{point->x, point->y};
    clientToScreen(window, &screen);
    // The point arrives in client coordinates and is sent in screen coordinates packed as two
    // 16-bit words, as WM_NCHITTEST expects.
    const LRESULT hit =
        sendMessage(window, WM_NCHITTEST, 0, MAKELONG(WORD(screen.x), WORD(screen.y)));
    return hit == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

// The windows that hold a display in a mode of their own. SDL gives the
// desktop's mode back when they leave full screen; if the process ends
// without that, ExitRestore does it.
class SwitchedWindows {
public:
    // Compare-exchange claims the first empty slot, so concurrent adds never share one. When all
    // 16 slots are taken, the window is not recorded. The exit hook is armed on every add.
    void add(SDL_Window* window) {
        for (auto& slot : slots_) {
            SDL_Window* empty = nullptr;
            if (slot.compare_exchange_strong(empty, window)) {
                break;
            }
        }
        ExitRestore::arm(&restoreAll);
    }
    // Only the slot holding this window is cleared. The hook is disarmed once no slot holds any
    // window.
    void remove(SDL_Window* window) {
        bool any = false;
        for (auto& slot : slots_) {
            SDL_Window* held = window;
            slot.compare_exchange_strong(held, nullptr);
            any = any || slot.load() != nullptr;
        }
        if (!any) {
            ExitRestore::disarm();
        }
    }

private:
    static void restoreAll();
    // Static so restoreAll, handed to ExitRestore as a plain function, can reach the slots without
    // an object.
    static std::array<std::atomic<SDL_Window*>, 16> slots_;
};

std::array<std::atomic<SDL_Window*>, 16> SwitchedWindows::slots_{};
SwitchedWindows switchedWindows;

void SwitchedWindows::restoreAll() {
    for (auto& slot : slots_) {
        // The exchange empties each slot as it is restored, so a second run does nothing for it.
        if (SDL_Window* window = slot.exchange(nullptr)) {
            SDL_SetWindowFullscreen(window, 0);
        }
    }
}

} // namespace

SdlWindowBackend::SdlWindowBackend() = default;

// SDL_Quit runs only if start succeeded.
SdlWindowBackend::~SdlWindowBackend() {
    if (!started_) {
        return;
    }
    // Windows still alive at exit go with SDL itself.
    SDL_Quit();
}

// The member pointer picks the set, and sets fold duplicates: a window painted many times between
// pumps is presented once.
void SdlWindowBackend::note(std::set<HWND> Pending::*list, HWND window) {
    std::lock_guard guard(mutex_);
    (pending_.*list).insert(window);
}

// Only the last cursor noted between two pumps is applied.
void SdlWindowBackend::cursorChanged(HCURSOR cursor) {
    std::lock_guard guard(mutex_);
    pending_.cursorChanged = true;
    pending_.cursor = cursor;
}

SIZE SdlWindowBackend::screenSize() {
    // Start-up asks for the screen before any window is shown.
    if (onMainThread()) {
        // Off the main thread this returns the last size read, which stays the default from the
        // header until start has read the desktop mode.
        start();
    }
    std::lock_guard guard(mutex_);
    return screen_;
}

// Current modes of the displays, primary first.
std::vector<MonitorMode> SdlWindowBackend::monitors() {
    std::vector<MonitorMode> modes;
    for (const DisplayInfo& display : displays()) {
        modes.push_back(display.mode);
    }
    return modes;
}

std::vector<DisplayInfo> SdlWindowBackend::displays() {
    // Only the main thread may call SDL, so other threads get a copy of the list the main thread
    // read last.
    if (onMainThread() && start()) {
        readDisplays();
    }
    std::lock_guard guard(mutex_);
    return desktopDisplays_;
}

std::vector<MonitorMode> SdlWindowBackend::displayModes(int display) {
    if (onMainThread() && start()) {
        readDisplays();
    }
    std::lock_guard guard(mutex_);
    // An index outside the list gives an empty list.
    return display >= 0 && display < int(desktopModes_.size()) ? desktopModes_[display]
                                                               : std::vector<MonitorMode>{};
}

// Each display's place, work area, name, current mode and modes, the one at
// the desktop's origin (the primary) first; a display whose mode cannot be
// read is left out.
void SdlWindowBackend::readDisplays() {
    // Keeps each display's SDL number and modes with its info, so the rotation below moves all
    // three together.
    struct Found {
        DisplayInfo info;
        int number;
        std::vector<MonitorMode> modes;
    };
    std::vector<Found> found;
    const int count = SDL_GetNumVideoDisplays();
    for (int display = 0; display < count; ++display) {
        SDL_DisplayMode mode{};
        SDL_Rect bounds{};
        SDL_Rect usable{};
        if (SDL_GetCurrentDisplayMode(display, &mode) != 0 ||
            SDL_GetDisplayBounds(display, &bounds) != 0) {
            continue;
        }
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
            usable = bounds;
        }
        const char* name = SDL_GetDisplayName(display);
        found.push_back(Found{
            DisplayInfo{name ? name : "", rectOf(bounds), rectOf(usable), false, monitorMode(mode)},
            display, offeredModes(display)});
    }
    // The primary is the display whose bounds start at the desktop origin. If none does, the first
    // readable display is still marked primary below.
    auto primary = std::find_if(found.begin(), found.end(), [](const Found& display) {
        return display.info.bounds.left == 0 && display.info.bounds.top == 0;
    });
    if (primary != found.end()) {
        // Moves the primary to the front and keeps the others in order: [A, B, P, C] becomes [P,
        // A, B, C].
        std::rotate(found.begin(), primary, primary + 1);
    }
    if (!found.empty()) {
        found.front().info.primary = true;
    }
    // The lists are built outside the lock and replaced under it, so readers never see them partly
    // filled. The three vectors stay index-aligned.
    std::lock_guard guard(mutex_);
    desktopDisplays_.clear();
    sdlDisplays_.clear();
    desktopModes_.clear();
    for (Found& display : found) {
        desktopDisplays_.push_back(std::move(display.info));
        sdlDisplays_.push_back(display.number);
        desktopModes_.push_back(std::move(display.modes));
    }
}

bool SdlWindowBackend::showFullScreen(HWND window, int display, const MonitorMode* mode) {
    if (!onMainThread() || !start()) {
        return false;
    }
    // Applying pending changes first lets a window shown in the same turn already have its
    // Display. Reading displays again lets the index select the current SDL number.
    applyPending();
    readDisplays();
    auto shown = displays_.find(window);
    if (shown == displays_.end() || display < 0 || display >= int(sdlDisplays_.size())) {
        return false;
    }
    SDL_Window* sdlWindow = shown->second.window;
    // The caller's index counts in desktop order, primary first, which may differ from SDL's
    // numbering.
    const int sdlDisplay = sdlDisplays_[display];
    SDL_Rect bounds{};
    // If SDL cannot give the bounds, they stay zero.
    SDL_GetDisplayBounds(sdlDisplay, &bounds);
    // SDL shows a window full screen on the display it is on.
    SDL_SetWindowPosition(sdlWindow, bounds.x, bounds.y);
    bool done = false;
    // With no mode, the display keeps its mode, so the window is not recorded in switchedWindows.
    if (!mode) {
        done = SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    } else {
        const int count = SDL_GetNumDisplayModes(sdlDisplay);
        // The search stops at the first offered mode that matches and is accepted. An equal mode
        // that SDL refuses lets the loop try later entries.
        for (int index = 0; index < count && !done; ++index) {
            SDL_DisplayMode offered{};
            done = SDL_GetDisplayMode(sdlDisplay, index, &offered) == 0 &&
                   monitorMode(offered) == *mode &&
                   SDL_SetWindowDisplayMode(sdlWindow, &offered) == 0 &&
                   SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN) == 0;
        }
        if (done) {
            switchedWindows.add(sdlWindow);
        }
    }
    if (!done) {
        std::fprintf(stderr, "SDL: full screen: %s\n", SDL_GetError());
        // Returns the window to windowed state after a partial failure, for example when a display
        // mode was set but full screen was refused.
        SDL_SetWindowFullscreen(sdlWindow, 0);
        return false;
    }
    shown->second.fullScreen = true;
    // The windowed origin is saved before placed is overwritten with the display's bounds, so
    // showWindowed can put the window back.
    shown->second.windowedOrigin = POINT{shown->second.placed.left, shown->second.placed.top};
    shown->second.placed = rectOf(bounds);
    // Read again because a mode switch changes the display's current mode and possibly its bounds.
    readDisplays();
    noteDrawableSize(window);
    return true;
}

void SdlWindowBackend::showWindowed(HWND window) {
    if (!onMainThread()) {
        return;
    }
    auto shown = displays_.find(window);
    // Windows not made full screen by showFullScreen are left alone.
    if (shown == displays_.end() || !shown->second.fullScreen) {
        return;
    }
    SDL_SetWindowFullscreen(shown->second.window, 0);
    // Does nothing for desktop full screen, which was never added.
    switchedWindows.remove(shown->second.window);
    shown->second.fullScreen = false;
    // The desktop puts the window back where it was (moving it again would
    // let it drift by its title bar); its size is set again where the
    // desktop does not.
    RECT& placed = shown->second.placed;
    const POINT origin = shown->second.windowedOrigin;
    // Keeps the full-screen size at the old origin: origin (100, 80) with 1920x1080 bounds gives
    // {100, 80, 2020, 1160}. If the window's own rect differs, the next applyState's place call
    // resizes the SDL window.
    placed = RECT{origin.x, origin.y, origin.x + (placed.right - placed.left),
                  origin.y + (placed.bottom - placed.top)};
    readDisplays();
    noteDrawableSize(window);
}

SIZE SdlWindowBackend::drawableSize(HWND window) {
    {
        std::lock_guard guard(mutex_);
        if (auto found = drawableSizes_.find(window); found != drawableSizes_.end()) {
            return found->second;
        }
    }
    // Windows without an SDL window yet, or any more, get the base class's answer.
    return WindowBackend::drawableSize(window);
}

// What the renderer draws on: the window's pixels, more than its points on
// a HiDPI display.
void SdlWindowBackend::noteDrawableSize(HWND window) {
    // Runs on the main thread; the size is stored under the lock so drawableSize can answer any
    // thread.
    auto shown = displays_.find(window);
    if (shown == displays_.end()) {
        return;
    }
    SIZE size{};
    SDL_GetWindowSizeInPixels(shown->second.window, &size.cx, &size.cy);
    std::lock_guard guard(mutex_);
    drawableSizes_[window] = size;
}

void SdlWindowBackend::toggleDesktopFullScreen(HWND window) {
    if (isFullScreen(window)) {
        leaveFullScreen(window);
    } else {
        // Passes no mode, so the window's current display is used without a mode switch.
        enterFullScreen(window, displayOfWindow(window), nullptr);
    }
}

POINT SdlWindowBackend::cursorPosition() {
    // Taken from the last mouse event routed to input rather than from SDL, so any thread may ask.
    return windowInput::lastMousePosition();
}

bool SdlWindowBackend::start() {
    // Runs once. After a failed SDL_Init, failed_ stops retries and every later call returns
    // false.
    if (started_ || failed_) {
        return started_;
    }
    // With vsync off, SDL_RenderPresent does not block the main thread, which must keep pumping
    // events.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Keeps a full-screen window from minimising when it loses focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL would switch the screen saver off by itself; start-up decides
    // when it is off and gives it back at the end.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL would turn SIGINT and SIGTERM into a quit event that nothing here
    // reads, and the process could not be stopped; they end it as usual.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        failed_ = true;
        return false;
    }
    SDL_DisplayMode mode{};
    // Display 0's desktop mode. On failure screen_ keeps its previous value.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        std::lock_guard guard(mutex_);
        screen_ = SIZE{mode.w, mode.h};
    }
    readDisplays();
    // Wakes the calling thread at least every PUMP_INTERVAL_MS, so its waits for messages return
    // and it reaches pump.
    WindowTimers::instance().wakeRegularly(callingThread(), PUMP_INTERVAL_MS);
    started_ = true;
    return true;
}

void SdlWindowBackend::pump() {
    if (!onMainThread() || !start()) {
        return;
    }
    // Pending changes go first so that windows exist before their events are routed. Text input is
    // switched before polling, so the events read next match the wanted state.
    applyPending();
    applyTextInput();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        route(event);
    }
}

void SdlWindowBackend::applyPending() {
    Pending pending;
    {
        std::lock_guard guard(mutex_);
        // Swapping under the lock and applying without it means notes made by other threads during
        // SDL calls never wait and land in the next pump.
        std::swap(pending, pending_);
    }
    for (HWND window : pending.destroyed) {
        destroyDisplay(window);
    }
    for (HWND window : pending.changed) {
        applyState(window);
    }
    for (HWND window : pending.raised) {
        if (auto found = displays_.find(window); found != displays_.end()) {
            SDL_RaiseWindow(found->second.window);
        }
    }
    // Painted windows come after changed ones, so a window created in this pump shows its frame at
    // once.
    for (HWND window : pending.painted) {
        present(window);
    }
    // Cursors are freed before the latest cursor is applied.
    for (HCURSOR cursor : pending.destroyedCursors) {
        forgetCursor(cursor);
    }
    if (pending.cursorChanged) {
        applyCursor(pending.cursor);
    }
}

// SDL's text input is one switch for all windows; it follows the platform's.
void SdlWindowBackend::applyTextInput() {
    const bool wanted = textInputEnabled();
    // SDL is called only when its state differs from the wanted one.
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) {
        return;
    }
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlWindowBackend::applyState(HWND window) {
    if (!isWindow(window)) {
        return;
    }
    RECT rect{};
    getWindowRect(window, &rect);
    const DWORD style = DWORD(getWindowLongPtr(window, GWL_STYLE));
    const bool visible = (style & WS_VISIBLE) != 0;
    // operator[] adds an empty Display the first time. A hidden window that has never been shown
    // has it removed again, so no SDL window exists for it.
    Display& display = displays_[window];
    if (!display.window) {
        if (!visible) {
            displays_.erase(window);
            return;
        }
        // The window is created hidden and is shown below only after its title, place and size are
        // set.
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
        if (style & WS_THICKFRAME) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        if ((style & WS_POPUP) && !(style & WS_CAPTION)) {
            flags |= SDL_WINDOW_BORDERLESS;
        }
        // A zero or negative width or height is raised to 1.
        display.window =
            SDL_CreateWindow("", rect.left, rect.top, std::max(1, int(rect.right - rect.left)),
                             std::max(1, int(rect.bottom - rect.top)), flags);
        // -1 with no flags lets SDL choose any renderer driver it can make.
        display.renderer = display.window ? SDL_CreateRenderer(display.window, -1, 0) : nullptr;
        if (!display.renderer) {
            std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
            // Frees the SDL window if only the renderer failed and drops the entry, so a later
            // change tries again from the start.
            destroyDisplay(window);
            return;
        }
        // Ties the SDL window back to its handle for windowOf and captionHitTest.
        SDL_SetWindowData(display.window, "hwnd", window);
        SDL_SetWindowHitTest(display.window, captionHitTest, nullptr);
        display.placed = rect;
        noteDrawableSize(window);
    }
    char title[512];
    getWindowText(window, title, sizeof title);
    // SDL takes UTF-8, so the title is converted from the code page.
    SDL_SetWindowTitle(display.window, toUtf8(title).c_str());
    // A minimised, maximised or full-screen window is placed by the desktop.
    if (!isIconic(window) && !isZoomed(window) && !display.fullScreen) {
        place(window, display, rect);
    }
    // Flags are read after placing, so the show and hide decisions use SDL's current state.
    const Uint32 flags = SDL_GetWindowFlags(display.window);
    if (!visible) {
        SDL_HideWindow(display.window);
    } else if (flags & SDL_WINDOW_HIDDEN) {
        SDL_ShowWindow(display.window);
    }
    if (visible) {
        applyShowState(display.window, flags, isIconic(window), isZoomed(window));
    }
    // Gives a newly shown, moved or resized window its frame at once.
    present(window);
}

// SDL is called only for what differs from the last placement, so a window the desktop placed
// itself is not pushed back on every change. A move without a resize calls only
// SDL_SetWindowPosition.
void SdlWindowBackend::place(HWND window, Display& display, const RECT& rect) {
    if (rect.left != display.placed.left || rect.top != display.placed.top) {
        SDL_SetWindowPosition(display.window, rect.left, rect.top);
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width != display.placed.right - display.placed.left ||
        height != display.placed.bottom - display.placed.top) {
        SDL_SetWindowSize(display.window, std::max(1, width), std::max(1, height));
    }
    // Records the requested rect even when the desktop ignores it, as a Wayland desktop may.
    display.placed = rect;
    noteDrawableSize(window);
}

void SdlWindowBackend::present(HWND window) {
    auto found = displays_.find(window);
    std::shared_ptr<WindowFrame> frame = frameOf(window);
    if (found == displays_.end() || !frame) {
        return;
    }
    Display& display = found->second;
    frame->access([&](std::uint32_t* pixels, int width, int height) {
        // An empty frame leaves the texture as it was, and a texture from before is drawn again
        // below.
        if (width <= 0 || height <= 0) {
            return;
        }
        // The texture is rebuilt only when the frame size changes. RGB888 uses 32 bits per pixel,
        // which matches the pitch of width * 4.
        if (!display.texture || display.textureWidth != width || display.textureHeight != height) {
            if (display.texture) {
                SDL_DestroyTexture(display.texture);
            }
            // If creation fails the texture stays null, so the next present tries again even at
            // the same size.
            display.texture = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_RGB888,
                                                SDL_TEXTUREACCESS_STREAMING, width, height);
            display.textureWidth = width;
            display.textureHeight = height;
        }
        if (display.texture) {
            SDL_UpdateTexture(display.texture, nullptr, pixels, width * 4);
        }
    });
    if (display.texture) {
        SDL_RenderClear(display.renderer);
        // Null rectangles copy the whole frame stretched over the whole output, so a frame smaller
        // than the window's pixels is scaled up.
        SDL_RenderCopy(display.renderer, display.texture, nullptr, nullptr);
        SDL_RenderPresent(display.renderer);
    }
}

void SdlWindowBackend::destroyDisplay(HWND window) {
    auto found = displays_.find(window);
    if (found == displays_.end()) {
        return;
    }
    Display& display = found->second;
    // The window leaves the full-screen slots before it is destroyed, so the exit hook cannot
    // reach a freed window.
    switchedWindows.remove(display.window);
    {
        std::lock_guard guard(mutex_);
        drawableSizes_.erase(window);
    }
    // Freed in order texture, renderer, window, each belonging to the next.
    if (display.texture) {
        SDL_DestroyTexture(display.texture);
    }
    if (display.renderer) {
        SDL_DestroyRenderer(display.renderer);
    }
    if (display.window) {
        SDL_DestroyWindow(display.window);
    }
    displays_.erase(found);
}

void SdlWindowBackend::applyCursor(HCURSOR cursor) {
    // operator[] inserts a null entry the first time, which makeCursor then fills.
    SDL_Cursor*& shape = cursors_[cursor];
    if (!shape) {
        shape = makeCursor(cursor);
    }
    if (shape) {
        SDL_SetCursor(shape);
    }
}

void SdlWindowBackend::cursorDestroyed(HCURSOR cursor) {
    std::lock_guard guard(mutex_);
    // SDL cursors are freed only on the main thread, in forgetCursor during the next pump.
    pending_.destroyedCursors.push_back(cursor);
}

void SdlWindowBackend::forgetCursor(HCURSOR cursor) {
    auto found = cursors_.find(cursor);
    if (found != cursors_.end()) {
        SDL_FreeCursor(found->second);
        cursors_.erase(found);
    }
}

HWND SdlWindowBackend::windowOf(unsigned sdlWindowId) const {
    SDL_Window* window = SDL_GetWindowFromID(sdlWindowId);
    // Events for SDL windows not made here, or already destroyed, give null and are dropped.
    return window ? static_cast<HWND>(SDL_GetWindowData(window, "hwnd")) : nullptr;
}

void SdlWindowBackend::route(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (HWND window = windowOf(event.motion.windowID)) {
            // SDL reports motion in window points, with the button state carried by the event.
            windowInput::mouseMove(window, POINT{event.motion.x, event.motion.y},
                                   mouseKeys(event.motion.state));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (HWND window = windowOf(event.button.windowID)) {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            windowInput::mouseButton(window, POINT{event.button.x, event.button.y},
                                     buttonMessage(event.button.button, down),
                                     mouseKeys(SDL_GetMouseState(nullptr, nullptr)));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (HWND window = windowOf(event.wheel.windowID); window && event.wheel.y != 0) {
            POINT point{};
            SDL_GetMouseState(&point.x, &point.y);
            // Only vertical scrolling is passed on. A flipped direction is negated: y = 1 gives
            // +120 normally and -120 when flipped. The position comes from SDL's mouse state
            // because wheel events carry none.
            const int delta = (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1) *
                              event.wheel.y * WHEEL_DELTA;
            windowInput::mouseWheel(window, point, delta,
                                    mouseKeys(SDL_GetMouseState(nullptr, nullptr)));
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)) {
            // Alt+Enter is used here and never passed on as a key. Auto-repeat from holding the
            // keys does not toggle again.
            if (HWND window = windowOf(event.key.windowID); window && !event.key.repeat) {
                toggleDesktopFullScreen(window);
            }
            break;
        }
        [[fallthrough]];
    case SDL_KEYUP:
        if (const int key = virtualKey(event.key.keysym.sym)) {
            // Marked as a system key, like WM_SYSKEYDOWN, when Alt is held or the key is F10 or
            // Alt itself.
            const bool system =
                (event.key.keysym.mod & KMOD_ALT) || key == VK_F10 || key == VK_MENU;
            windowInput::key(key, event.type == SDL_KEYDOWN, system);
        }
        break;
    case SDL_TEXTINPUT:
        // SDL delivers UTF-8, and the input side receives the code page.
        windowInput::text(fromUtf8(event.text.text));
        break;
    case SDL_AUDIODEVICEREMOVED:
        // Only removed output devices are passed to audio; capture devices are ignored.
        if (!event.adevice.iscapture) {
            AudioSdlOutput::deviceRemoved(event.adevice.which);
        }
        break;
    case SDL_WINDOWEVENT:
        if (HWND window = windowOf(event.window.windowID)) {
            routeWindowEvent(window, event);
        }
        break;
    default:
        break;
    }
}

void SdlWindowBackend::routeWindowEvent(HWND window, const SDL_Event& event) {
    // Desktop-made state changes become system commands only when the window's state differs, so
    // changes applyState made do not come back as commands.
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        windowInput::systemCommand(window, SC_CLOSE);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!isIconic(window)) {
            windowInput::systemCommand(window, SC_MINIMIZE);
        }
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (!isZoomed(window)) {
            windowInput::systemCommand(window, SC_MAXIMIZE);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (isIconic(window) || isZoomed(window)) {
            windowInput::systemCommand(window, SC_RESTORE);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        windowInput::activateApp(window, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        windowInput::activateApp(window, false);
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (auto found = displays_.find(window); found != displays_.end()) {
            RECT& placed = found->second.placed;
            // Keeps the size and takes the new origin: {0, 0, 640, 480} moved to (50, 30) becomes
            // {50, 30, 690, 510}. The next place call then sees no move.
            placed = RECT{event.window.data1, event.window.data2,
                          event.window.data1 + (placed.right - placed.left),
                          event.window.data2 + (placed.bottom - placed.top)};
        }
        setWindowPos(window, nullptr, event.window.data1, event.window.data2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (auto found = displays_.find(window); found != displays_.end()) {
            RECT& placed = found->second.placed;
            // SDL gives the new size in points. The pixel size is read again because a HiDPI
            // window has more pixels.
            placed.right = placed.left + event.window.data1;
            placed.bottom = placed.top + event.window.data2;
        }
        noteDrawableSize(window);
        setWindowPos(window, nullptr, 0, 0, event.window.data1, event.window.data2,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Redraws the last frame over the part the desktop uncovered.
        present(window);
        break;
    default:
        break;
    }
}

} // namespace platform
