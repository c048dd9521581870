// The choice of an output device when the default one is missing: a list of
// the machine's devices (number, name, channels, whether it plays 44.1 kHz
// 16-bit stereo, support flags) from which the player picks one.
#pragma once

#include "platform/audio/AudioOutput.h"

#include <string>
#include <vector>

class FCWaveDeviceDialog {
public:
    // The chosen device number, or FCWaveDevice::noSound when the player
    // chose none (Cancel, or OK without a row and then Yes to going on
    // without sound).
    static int choose(const std::vector<platform::AudioDeviceInfo>& devices);

    // The rows as the list shows them, one per device.
    static std::vector<std::vector<std::string>>
    rowsOf(const std::vector<platform::AudioDeviceInfo>& devices);
};
