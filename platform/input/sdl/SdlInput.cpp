/*
 * Carries requests from any thread over to SDL on the main thread, and turns SDL's input events
 * into windowInput calls. The request methods only fill pending_ under mutex_. apply swaps
 * pending_ out, makes the SDL calls, keeps text input and its rectangle in step, opens the
 * controllers when asked and reads them. route handles keys, preedit and committed text, file
 * drops, and passes any other event to the controllers. Dropped files are gathered between the
 * begin and complete events and delivered together.
 */
#include "platform/input/sdl/SdlInput.h"

#include "platform/input/Composition.h"
#include "platform/input/CursorVisibility.h"
#include "platform/input/DropFiles.h"
#include "platform/input/InputContext.h"
#include "platform/input/KeyTable.h"
#include "platform/input/WindowInput.h"
#include "platform/input/sdl/SdlVirtualKeys.h"
#include "platform/text/CodePage.h"

#include <SDL.h>

#include <chrono>

namespace platform {

namespace {

// How long a thread asking for the controllers waits for the main thread.
constexpr auto GAME_PADS_WAIT = std::chrono::milliseconds(500);

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

SdlInput::SdlInput(std::function<HWND(unsigned)> windowOf) : windowOf_(std::move(windowOf)) {
    // Preedit texts longer than SDL's 32-byte event come whole.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
}

void SdlInput::captureChanged(HWND capture) {
    std::lock_guard guard(mutex_);
    // Only whether some window holds the capture is recorded, not which window it is.
    pending_.capture = capture != nullptr;
}

void SdlInput::cursorShown() {
    std::lock_guard guard(mutex_);
    pending_.cursorChanged = true;
}

void SdlInput::textInputAreaChanged(HWND topLevel, RECT area) {
    std::lock_guard guard(mutex_);
    // A later request before the next apply replaces an earlier one, so only the last area reaches
    // SDL.
    pending_.textInputArea = std::pair{topLevel, area};
}

void SdlInput::gamePadsWanted(bool onMainThread) {
    std::unique_lock lock(mutex_);
    pending_.gamePadsWanted = true;
    if (onMainThread) {
        // The lock is let go first because apply locks mutex_ itself, and keeping it would
        // deadlock on the non-recursive mutex.
        lock.unlock();
        apply();
        return;
    }
    // Off the main thread, this returns once the flag is cleared or after GAME_PADS_WAIT, whether
    // or not the controllers were opened.
    gamePadsOpened_.wait_for(lock, GAME_PADS_WAIT, [this] { return !pending_.gamePadsWanted; });
}

void SdlInput::apply() {
    Pending pending;
    {
        std::lock_guard guard(mutex_);
        // Swapping leaves pending_ empty and lets the SDL calls below run without the lock, so
        // threads recording requests are not held up. Whatever arrives in the meantime waits for
        // the next apply.
        std::swap(pending, pending_);
    }
    if (pending.capture) {
        SDL_CaptureMouse(*pending.capture ? SDL_TRUE : SDL_FALSE);
    }
    if (pending.cursorChanged) {
        SDL_ShowCursor(isCursorShown() ? SDL_ENABLE : SDL_DISABLE);
    }
    if (pending.textInputArea) {
        area_ = *pending.textInputArea;
    }
    // Called on every apply, whether or not a new area came in, so SDL's switch follows
    // textInputWanted each time.
    applyTextInput();
    if (pending.gamePadsWanted) {
        gamePads_.open();
        gamePadsOpened_.notify_all();
    }
    // Once opened, the controllers are read on every apply; before the first request they stay
    // closed.
    if (gamePads_.isOpen()) {
        gamePads_.update();
    }
}

// SDL's text input is one switch for all windows: on while the window that
// receives keys has an input context; the input method's window goes to
// the caret of the window with the keyboard.
void SdlInput::applyTextInput() {
    const bool wanted = textInputWanted();
    // SDL is switched only when its state differs from what is wanted.
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    // The rectangle is sent only when it differs from the last one sent. For example, an area from
    // (10, 20) to (110, 50) becomes x 10, y 20, width 100, height 30.
    if (wanted && area_.first && !sameRect(appliedArea_, area_.second)) {
        appliedArea_ = area_.second;
        const RECT& area = appliedArea_;
        SDL_Rect rect{int(area.left), int(area.top), int(area.right - area.left),
                      int(area.bottom - area.top)};
        SDL_SetTextInputRect(&rect);
    }
}

bool SdlInput::route(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        routeKey(event);
        return true;
    case SDL_TEXTEDITING:
        Composition::instance().edit(event.edit.text, event.edit.start);
        return true;
    case SDL_TEXTEDITING_EXT:
        Composition::instance().edit(event.editExt.text, event.editExt.start);
        // SDL allocates the extended preedit text and leaves freeing it to the receiver. The same
        // holds for the drop events' file below, including text drops, which are otherwise
        // ignored.
        SDL_free(event.editExt.text);
        return true;
    case SDL_TEXTINPUT:
        windowInput::text(fromUtf8(event.text.text));
        return true;
    case SDL_DROPBEGIN:
        // Each begin event starts a new batch and discards any unfinished one.
        drop_ = DropBatch{windowOf_(event.drop.windowID), {}};
        return true;
    case SDL_DROPFILE:
        // If the begin event gave no window, the window of the first file is taken.
        if (!drop_.window) {
            drop_.window = windowOf_(event.drop.windowID);
        }
        drop_.paths.emplace_back(event.drop.file);
        SDL_free(event.drop.file);
        return true;
    case SDL_DROPTEXT:
        SDL_free(event.drop.file);
        return true;
    case SDL_DROPCOMPLETE:
        completeDrop();
        return true;
    default:
        // Device added and removed events go to the controllers; any other event returns false
        // from there.
        return gamePads_.route(event);
    }
}

void SdlInput::routeKey(const SDL_Event& event) {
    const SDL_Keysym& key = event.key.keysym;
    const int virtualKey = sdlVirtualKey(key.scancode, key.sym, (key.mod & KMOD_NUM) != 0);
    // A key with no virtual-key code is still reported as handled but is never passed on.
    if (!virtualKey) {
        return;
    }
    // A key counts as a system key while Alt is held, for F10, and for any key that
    // sharedVirtualKey maps to VK_MENU.
    const bool system =
        (key.mod & KMOD_ALT) || virtualKey == VK_F10 || sharedVirtualKey(virtualKey) == VK_MENU;
    windowInput::key(virtualKey, event.type == SDL_KEYDOWN, system);
}

// SDL tells no drop point: the pointer is where the files were let go.
void SdlInput::completeDrop() {
    DropBatch batch = std::move(drop_);
    // drop_ is set to a fresh batch because a moved-from vector is only guaranteed to be valid,
    // not empty.
    drop_ = DropBatch{};
    POINT point{};
    // The global state gives desktop coordinates, which are turned into the window's client
    // coordinates below.
    SDL_GetGlobalMouseState(&point.x, &point.y);
    // A batch without a window or without files ends here with no call.
    if (batch.window && !batch.paths.empty()) {
        screenToClient(batch.window, &point);
        windowInput::dropFiles(batch.window, point, batch.paths);
    }
}

} // namespace platform
