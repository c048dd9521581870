// Wave output: an ordered queue of buffers of 44.1 kHz 16-bit stereo, each
// reported done from another thread once it has played. The desktop
// backend plays through SDL2; headless, and wherever SDL2 cannot open a
// device, a paced null device keeps time without sound. Headless output can
// also be captured for tests (AudioCapture).
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr int AUDIO_OUTPUT_RATE = 44100;
constexpr int AUDIO_DEFAULT_DEVICE = -1;

struct AudioDeviceInfo {
    int number = 0;   // what openAudioOutput takes
    std::string name; // UTF-8
    WORD channels = 2;
    bool stereo16 = true; // plays 44.1 kHz 16-bit stereo
    DWORD support = 0;
};

class AudioOutput {
public:
    using Done = std::function<void(std::uintptr_t tag)>;

    virtual ~AudioOutput() = default;
    // Queues a copy of `frames` stereo frames; done(tag) follows once they
    // have played. False when the device refuses the buffer.
    virtual bool write(const std::int16_t* samples, std::size_t frames, std::uintptr_t tag) = 0;
    // Drops every queued buffer; each is still reported done.
    virtual void reset() = 0;
};

// The output devices of the machine, in device-number order; numbers whose
// query fails are left out.
std::vector<AudioDeviceInfo> audioOutputDevices();
// Whether the default device (the wave mapper of the class library) opens.
bool hasDefaultAudioOutput();
// Opens a device by number (AUDIO_DEFAULT_DEVICE for the default); null
// when it cannot.
std::unique_ptr<AudioOutput> openAudioOutput(int device, AudioOutput::Done done);
// The paced null device: plays nothing, reports each buffer done when its
// time has passed on the process clock.
std::unique_ptr<AudioOutput> openNullAudioOutput(AudioOutput::Done done);

} // namespace platform
