/*
 * Answers the multimedia joystick calls from copies of the GamePads records. Each call first asks
 * the backend to open the controllers, which only happens on the first such call.
 */
#include "platform/input/Joystick.h"

#include "platform/input/GamePads.h"

#include <bit>
#include <cstring>

namespace platform {

UINT joyGetNumDevs() {
    GamePads::instance().wanted();
    return GamePads::MAX_DEVICES;
}

MMRESULT joyGetPosEx(UINT device, JOYINFOEX* info) {
    // The arguments are checked before wanted, so a bad call does not open the controllers.
    if (!info || device >= UINT(GamePads::MAX_DEVICES)) {
        return JOYERR_PARMS;
    }
    GamePads::instance().wanted();
    const std::optional<GamePadState> pad = GamePads::instance().state(int(device));
    if (!pad) {
        return JOYERR_UNPLUGGED;
    }
    info->dwXpos = pad->axes[0];
    info->dwYpos = pad->axes[1];
    info->dwZpos = pad->axes[2];
    info->dwRpos = pad->axes[3];
    info->dwUpos = pad->axes[4];
    info->dwVpos = pad->axes[5];
    info->dwButtons = pad->buttons;
    // The number of buttons held is counted from the mask: buttons 1 and 3 down (0b101) gives 2.
    info->dwButtonNumber = DWORD(std::popcount(pad->buttons));
    info->dwPOV = pad->pov;
    return JOYERR_NOERROR;
}

MMRESULT joyGetDevCaps(UINT device, JOYCAPSA* caps, UINT size) {
    // size must cover the whole structure. A smaller record is refused with MMSYSERR_INVALPARAM
    // rather than JOYERR_PARMS.
    if (!caps || size < sizeof(JOYCAPSA) || device >= UINT(GamePads::MAX_DEVICES)) {
        return MMSYSERR_INVALPARAM;
    }
    GamePads::instance().wanted();
    const std::optional<GamePadState> pad = GamePads::instance().state(int(device));
    if (!pad) {
        return JOYERR_UNPLUGGED;
    }
    // Zeroing first leaves the ids, every minimum, wCaps and the other strings at zero. It also
    // lets strncpy of at most 31 bytes leave szPname terminated.
    std::memset(caps, 0, sizeof *caps);
    std::strncpy(caps->szPname, pad->name.c_str(), sizeof caps->szPname - 1);
    // Each axis reports up to 65535, the top of the range setAxis writes.
    for (UINT* max :
         {&caps->wXmax, &caps->wYmax, &caps->wZmax, &caps->wRmax, &caps->wUmax, &caps->wVmax}) {
        *max = 0xFFFF;
    }
    caps->wNumButtons = UINT(pad->buttonCount);
    caps->wMaxButtons = 32;
    caps->wNumAxes = UINT(pad->axisCount);
    caps->wMaxAxes = 6;
    caps->wPeriodMin = 10;
    caps->wPeriodMax = 1000;
    return JOYERR_NOERROR;
}

} // namespace platform
