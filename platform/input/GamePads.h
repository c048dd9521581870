// The state of the game controllers, written by the backend that reads them
// (the desktop's controllers, or a headless script) and read by the joystick
// functions of Joystick.h. A controller keeps its device number (0-15, the
// lowest free one when it came) until it goes.
#pragma once

#include "platform/WinTypes.h"

#include <array>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

struct GamePadState {
    std::string name;
    int buttonCount = 0;
    int axisCount = 0;
    std::array<DWORD, 6> axes{}; // X, Y, Z, R, U, V: 0-65535
    DWORD buttons = 0;           // bit n: button n + 1 held
    DWORD pov = 0xFFFF;          // hundredths of a degree clockwise from up
};

class GamePads {
public:
    static constexpr int MAX_DEVICES = 16;

    static GamePads& instance();

    // The controllers are wanted: the backend opens them (once).
    void wanted();

    // The device number of a new controller, -1 when all 16 are taken.
    int connect(const std::string& name, int buttonCount, int axisCount);
    void disconnect(int device);
    // value: a signed 16-bit axis (-32768 left or up … 32767), as the
    // desktop's controllers report it.
    void setAxis(int device, int axis, int value);
    void setButton(int device, int button, bool down);
    void setPov(int device, DWORD pov);
    std::optional<GamePadState> state(int device) const;

    // Every controller gone (tests).
    void reset();

private:
    template <class Fn> void change(int device, Fn fn);

    mutable std::mutex mutex_;
    std::array<std::optional<GamePadState>, MAX_DEVICES> pads_;
    std::once_flag opened_;
};

} // namespace platform
