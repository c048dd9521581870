/*
 * Keeps up to MAX_DEVICES controller records in fixed slots behind one mutex. The backend or a
 * script calls connect to take the lowest empty slot, the set calls to change it and disconnect to
 * free it, while readers get a copy through state. wanted runs the window backend's gamePadsWanted
 * once per process, on whichever thread calls it first.
 */
#include "platform/input/GamePads.h"

#include "platform/window/WindowBackend.h"

#include <algorithm>

namespace platform {

namespace {

// The middle of the 0-65535 axis range.
constexpr DWORD AXIS_CENTRE = 0x8000;

} // namespace

GamePads& GamePads::instance() {
    static GamePads pads;
    return pads;
}

void GamePads::wanted() {
    std::call_once(opened_, [] { windowBackend().gamePadsWanted(); });
}

int GamePads::connect(const std::string& name, int buttonCount, int axisCount) {
    std::lock_guard guard(mutex_);
    // Takes the lowest empty slot, so a freed number is reused first: with 0 and 2 taken, the next
    // controller gets 1.
    const auto free = std::find(pads_.begin(), pads_.end(), std::nullopt);
    if (free == pads_.end()) {
        return -1;
    }
    GamePadState& pad = free->emplace();
    pad.name = name;
    pad.buttonCount = std::clamp(buttonCount, 0, 32);
    pad.axisCount = std::clamp(axisCount, 0, 6);
    // All six axes start centred, including those beyond axisCount.
    pad.axes.fill(AXIS_CENTRE);
    return int(free - pads_.begin());
}

void GamePads::disconnect(int device) {
    std::lock_guard guard(mutex_);
    if (device >= 0 && device < MAX_DEVICES) {
        pads_[device].reset();
    }
}

// Runs fn on the controller while holding the mutex. An out-of-range or empty device is ignored,
// so a write to an unplugged controller is lost.
template <class Fn> void GamePads::change(int device, Fn fn) {
    std::lock_guard guard(mutex_);
    if (device >= 0 && device < MAX_DEVICES && pads_[device]) {
        fn(*pads_[device]);
    }
}

void GamePads::setAxis(int device, int axis, int value) {
    if (axis < 0 || axis >= 6) {
        return;
    }
    change(device, [&](GamePadState& pad) {
        // Shifts the clamped signed value up by 32768: -32768 becomes 0, 0 becomes 0x8000 and
        // 32767 becomes 65535.
        pad.axes[axis] = DWORD(std::clamp(value, -32768, 32767) + 32768);
    });
}

void GamePads::setButton(int device, int button, bool down) {
    if (button < 0 || button >= 32) {
        return;
    }
    change(device, [&](GamePadState& pad) {
        const DWORD bit = DWORD(1) << button;
        pad.buttons = down ? pad.buttons | bit : pad.buttons & ~bit;
    });
}

void GamePads::setPov(int device, DWORD pov) {
    change(device, [&](GamePadState& pad) { pad.pov = pov; });
}

std::optional<GamePadState> GamePads::state(int device) const {
    std::lock_guard guard(mutex_);
    if (device < 0 || device >= MAX_DEVICES) {
        return std::nullopt;
    }
    // Returns a copy, so the caller reads it without the lock. It is empty when no controller has
    // the number.
    return pads_[device];
}

void GamePads::reset() {
    std::lock_guard guard(mutex_);
    pads_.fill(std::nullopt);
}

} // namespace platform
