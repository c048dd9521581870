/*
 * Lists, probes and opens wave output devices through SDL2 on the desktop and through built-in
 * devices when headless. Headless, LUMIVEX_AUDIO is read again on every call and decides whether
 * there is one device that plays, none, or one that refuses buffers; that device is number 0. On
 * the desktop a device number is turned into its SDL name through a fresh device list before
 * opening.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/headless/AudioPacedOutput.h"
#include "platform/audio/sdl/AudioSdlOutput.h"
#include "platform/Backend.h"
#include "platform/audio/headless/HeadlessRefusingOutput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

const AudioDeviceInfo headlessDevice = {0, "Lumivex headless output", 2, true, 0};

// The sound of the headless machine, from LUMIVEX_AUDIO: one device that
// plays (unset), no device at all ("none"), or one whose device opens and
// then refuses every buffer ("failing").
enum class HeadlessAudio { Playing, None, Failing };

HeadlessAudio headlessAudio() {
    const char* setting = std::getenv("LUMIVEX_AUDIO");
    if (setting && std::strcmp(setting, "none") == 0)
        return HeadlessAudio::None;
    if (setting && std::strcmp(setting, "failing") == 0)
        return HeadlessAudio::Failing;
    return HeadlessAudio::Playing;
}

// Only number 0 or AUDIO_DEFAULT_DEVICE opens; device 1, for example, gives null even when
// headless audio plays.
std::unique_ptr<AudioOutput> openHeadlessOutput(int device, AudioOutput::Done done) {
    if (device != AUDIO_DEFAULT_DEVICE && device != headlessDevice.number)
        return nullptr;
    switch (headlessAudio()) {
    case HeadlessAudio::None:
        return nullptr;
    case HeadlessAudio::Failing:
        return std::make_unique<HeadlessRefusingOutput>();
    case HeadlessAudio::Playing:
        break;
    }
    // Playing headless goes through the paced null device, so done callbacks arrive on time
    // without sound.
    return openNullAudioOutput(std::move(done));
}

} // namespace

std::vector<AudioDeviceInfo> audioOutputDevices() {
    if (isHeadless())
        return headlessAudio() == HeadlessAudio::None ? std::vector<AudioDeviceInfo>{}
                                                      : std::vector{headlessDevice};
    return AudioSdlOutput::devices();
}

bool hasDefaultAudioOutput() {
    if (isHeadless())
        return headlessAudio() != HeadlessAudio::None;
    return AudioSdlOutput::defaultOpens();
}

std::unique_ptr<AudioOutput> openAudioOutput(int device, AudioOutput::Done done) {
    if (isHeadless())
        return openHeadlessOutput(device, std::move(done));
    std::string name;
    // The number is looked up in the list as it is now, so a device gone since it was listed gives
    // null rather than another device.
    if (device != AUDIO_DEFAULT_DEVICE) {
        std::vector<AudioDeviceInfo> list = AudioSdlOutput::devices();
        auto found = std::find_if(list.begin(), list.end(), [device](const AudioDeviceInfo& info) {
            return info.number == device;
        });
        if (found == list.end())
            return nullptr;
        name = found->name;
    }
    // A null name opens SDL's default device; a listed device whose name is empty is therefore
    // opened as the default.
    return AudioSdlOutput::open(name.empty() ? nullptr : name.c_str(), std::move(done));
}

std::unique_ptr<AudioOutput> openNullAudioOutput(AudioOutput::Done done) {
    return std::make_unique<AudioPacedOutput>(std::move(done));
}

} // namespace platform
