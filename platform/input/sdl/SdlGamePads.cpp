/*
 * Keeps a map from SDL instance ids to the open devices and copies their state into GamePads
 * whenever update runs. open starts SDL's controller subsystem and adds every joystick already
 * present; after that, route turns SDL's added and removed events into add and remove, which
 * connect or disconnect a GamePads number. Devices that SDL can map are opened as game controllers
 * and read through readController's fixed layout; the rest are opened as plain joysticks and read
 * by readJoystick. A controller's joystick belongs to the controller, so only the controller is
 * closed for it.
 */
#include "platform/input/sdl/SdlGamePads.h"

#include "platform/input/GamePads.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace platform {

namespace {

// The point of view of a hat or pad, in hundredths of a degree.
DWORD povOf(bool up, bool right, bool down, bool left) {
    // x and y each come out as -1, 0 or 1, so opposite directions held together cancel; for
    // example up and right give x 1, y -1, angles[0][2], which is 4500.
    const int x = (right ? 1 : 0) - (left ? 1 : 0);
    const int y = (down ? 1 : 0) - (up ? 1 : 0);
    // The middle cell is reached with no direction held or with only cancelling ones, and gives
    // 0xFFFF.
    static constexpr DWORD angles[3][3] = {
        {31500, 0, 4500}, {27000, 0xFFFF, 9000}, {22500, 18000, 13500}};
    return angles[y + 1][x + 1];
}

// The order here is the button index passed to setButton, and the array's size is the button count
// a controller is connected with.
constexpr SDL_GameControllerButton controllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
};

} // namespace

SdlGamePads::~SdlGamePads() {
    for (const auto& [id, device] : devices_) {
        // A controller's joystick was taken from the controller in add rather than opened, so
        // closing the controller is enough for it.
        if (device.controller) {
            SDL_GameControllerClose(device.controller);
        } else {
            SDL_JoystickClose(device.joystick);
        }
    }
}

bool SdlGamePads::open() {
    // Repeated calls return true without starting SDL again or adding devices a second time.
    if (opened_) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    // Starting the game controller subsystem also starts SDL's joystick subsystem, which
    // SDL_NumJoysticks and the joystick calls rely on.
    opened_ = true;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        add(index);
    }
    return true;
}

bool SdlGamePads::route(const SDL_Event& event) {
    switch (event.type) {
    case SDL_JOYDEVICEADDED:
        // For an added event, which is a device index; for a removed one, it is the instance id
        // that add stored the device under.
        add(event.jdevice.which);
        return true;
    case SDL_JOYDEVICEREMOVED:
        remove(event.jdevice.which);
        return true;
    default:
        return false;
    }
}

void SdlGamePads::add(int index) {
    const int instanceId = SDL_JoystickGetDeviceInstanceID(index);
    // A negative id means there is no such device index. An id already in the map is ignored, so a
    // device reported again is not connected twice.
    if (instanceId < 0 || devices_.count(instanceId)) {
        return;
    }
    Device device;
    if (SDL_IsGameController(index)) {
        device.controller = SDL_GameControllerOpen(index);
        device.joystick =
            device.controller ? SDL_GameControllerGetJoystick(device.controller) : nullptr;
    } else {
        device.joystick = SDL_JoystickOpen(index);
    }
    // When opening fails, the device is neither connected nor kept.
    if (!device.joystick) {
        return;
    }
    const char* name = SDL_JoystickName(device.joystick);
    const int buttons = device.controller ? int(std::size(controllerButtons))
                                          : SDL_JoystickNumButtons(device.joystick);
    // A controller is announced with six axes and the eleven buttons of controllerButtons,
    // whatever its hardware has.
    const int axes = device.controller ? 6 : SDL_JoystickNumAxes(device.joystick);
    device.number = GamePads::instance().connect(name ? name : "", buttons, axes);
    devices_.emplace(instanceId, device);
}

void SdlGamePads::remove(int instanceId) {
    const auto found = devices_.find(instanceId);
    // Ids not in the map are ignored here, including devices that add failed to open.
    if (found == devices_.end()) {
        return;
    }
    GamePads::instance().disconnect(found->second.number);
    if (found->second.controller) {
        SDL_GameControllerClose(found->second.controller);
    } else {
        SDL_JoystickClose(found->second.joystick);
    }
    devices_.erase(found);
}

void SdlGamePads::update() {
    for (const auto& [id, device] : devices_) {
        if (device.controller) {
            readController(device);
        } else {
            readJoystick(device);
        }
    }
}

void SdlGamePads::readController(const Device& device) {
    GamePads& pads = GamePads::instance();
    SDL_GameController* pad = device.controller;
    const auto axis = [pad](SDL_GameControllerAxis which) {
        return int(SDL_GameControllerGetAxis(pad, which));
    };
    pads.setAxis(device.number, 0, axis(SDL_CONTROLLER_AXIS_LEFTX));
    pads.setAxis(device.number, 1, axis(SDL_CONTROLLER_AXIS_LEFTY));
    // The triggers read 0 to 32767; on one axis the left one pulls it up
    // and the right one down.
    pads.setAxis(device.number, 2,
                 (axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
    // Axes follow the order X, Y, Z, R, U, V, so R (3) takes the right stick's vertical and U (4)
    // its horizontal. For Z above, the left trigger fully pulled with the right one released gives
    // 32767 - 0 = 32767, and both fully pulled give 0.
    pads.setAxis(device.number, 3, axis(SDL_CONTROLLER_AXIS_RIGHTY));
    pads.setAxis(device.number, 4, axis(SDL_CONTROLLER_AXIS_RIGHTX));
    // Button n is controllerButtons[n], so index 0 is A and index 10 is guide.
    for (std::size_t n = 0; n < std::size(controllerButtons); ++n) {
        pads.setButton(device.number, int(n),
                       SDL_GameControllerGetButton(pad, controllerButtons[n]) != 0);
    }
    // The d-pad is not among the buttons; its four directions become the point of view instead.
    const auto held = [pad](SDL_GameControllerButton which) {
        return SDL_GameControllerGetButton(pad, which) != 0;
    };
    pads.setPov(device.number,
                povOf(held(SDL_CONTROLLER_BUTTON_DPAD_UP), held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                      held(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                      held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)));
}

void SdlGamePads::readJoystick(const Device& device) {
    GamePads& pads = GamePads::instance();
    SDL_Joystick* stick = device.joystick;
    // At most six axes and 32 buttons are copied; any further ones on the device are never read.
    for (int n = 0; n < std::min(6, SDL_JoystickNumAxes(stick)); ++n) {
        pads.setAxis(device.number, n, SDL_JoystickGetAxis(stick, n));
    }
    for (int n = 0; n < std::min(32, SDL_JoystickNumButtons(stick)); ++n) {
        pads.setButton(device.number, n, SDL_JoystickGetButton(stick, n) != 0);
    }
    // Only the first hat is read. Each mask is non-zero when its direction is pressed and converts
    // to true, so a hat at up-left gives 31500. Without a hat, the point of view is never set.
    if (SDL_JoystickNumHats(stick) > 0) {
        const Uint8 hat = SDL_JoystickGetHat(stick, 0);
        pads.setPov(device.number, povOf(hat & SDL_HAT_UP, hat & SDL_HAT_RIGHT, hat & SDL_HAT_DOWN,
                                         hat & SDL_HAT_LEFT));
    }
}

} // namespace platform
