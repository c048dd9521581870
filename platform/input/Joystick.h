// Game controllers as the multimedia joystick functions give them: up to 16
// devices, six axes from 0 to 65535 with the centre at 0x8000, up to 32
// buttons as a bit mask and the point-of-view hat in hundredths of a degree
// (0xFFFF centred). The controllers are opened on the first call.
#pragma once

#include "platform/WinTypes.h"

namespace platform {

using MMRESULT = UINT;
constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT JOYERR_PARMS = 165;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;
constexpr UINT JOYSTICKID1 = 0;
constexpr DWORD JOY_RETURNALL = 0xFF;
constexpr DWORD JOY_POVCENTERED = 0xFFFF;

struct JOYINFOEX {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwXpos;
    DWORD dwYpos;
    DWORD dwZpos;
    DWORD dwRpos;
    DWORD dwUpos;
    DWORD dwVpos;
    DWORD dwButtons;
    DWORD dwButtonNumber;
    DWORD dwPOV;
    DWORD dwReserved1;
    DWORD dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52);

struct JOYCAPSA {
    WORD wMid;
    WORD wPid;
    char szPname[32];
    UINT wXmin, wXmax, wYmin, wYmax, wZmin, wZmax;
    UINT wNumButtons;
    UINT wPeriodMin, wPeriodMax;
    UINT wRmin, wRmax, wUmin, wUmax, wVmin, wVmax;
    UINT wCaps;
    UINT wMaxAxes;
    UINT wNumAxes;
    UINT wMaxButtons;
    char szRegKey[32];
    char szOEMVxD[260];
};
static_assert(sizeof(JOYCAPSA) == 404);

// joyGetNumDevs: the number of device numbers (16).
UINT joyGetNumDevs();
// joyGetPosEx: the device's state; JOYERR_UNPLUGGED when no controller has
// that number, JOYERR_PARMS for a number beyond 15 or no record.
MMRESULT joyGetPosEx(UINT device, JOYINFOEX* info);
// joyGetDevCapsA: the device's name, ranges and counts.
MMRESULT joyGetDevCaps(UINT device, JOYCAPSA* caps, UINT size);

} // namespace platform
