// The desktop's game controllers read through SDL2 into GamePads, on the
// main thread. Controllers that SDL knows the layout of are read as a game
// controller: the left stick is X and Y, the triggers Z (left up, right
// down from the centre), the right stick U (across) and R (up and down), the
// buttons A, B, X, Y, the shoulders, back, start, the sticks and guide are
// buttons 1-11, the pad is the point of view. Any other joystick gives its
// axes, buttons and first hat as they come.
#pragma once

#include <map>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace platform {

class SdlGamePads {
public:
    SdlGamePads() = default;
    ~SdlGamePads();
    SdlGamePads(const SdlGamePads&) = delete;
    SdlGamePads& operator=(const SdlGamePads&) = delete;

    // Opens SDL's controllers and every one plugged in.
    bool open();
    bool isOpen() const { return opened_; }
    // A controller came or went; false for other events.
    bool route(const SDL_Event& event);
    // Copies the controllers' state into GamePads.
    void update();

private:
    struct Device {
        int number = -1; // in GamePads
        _SDL_GameController* controller = nullptr;
        _SDL_Joystick* joystick = nullptr;
    };

    void add(int index);
    void remove(int instanceId);
    static void readController(const Device& device);
    static void readJoystick(const Device& device);

    bool opened_ = false;
    std::map<int, Device> devices_; // by SDL instance id
};

} // namespace platform
