/*
 * Chooses the audio output. With no display, listing, probing and opening all answer with one
 * device, numbered 0, backed by AudioPacedOutput. Otherwise they go to SDL2, where a device number
 * is first matched to its listed name.
 */
#include "platform/AudioOutput.h"

#include "platform/AudioPacedOutput.h"
#include "platform/AudioSdlOutput.h"
#include "platform/Backend.h"

#include <algorithm>

namespace platform {

namespace {

const AudioDeviceInfo headlessDevice = {0, "Lumivex headless output", 2, true, 0};

} // namespace

std::vector<AudioDeviceInfo> audioOutputDevices() {
    if (isHeadless())
        return {headlessDevice};
    return AudioSdlOutput::devices();
}

bool hasDefaultAudioOutput() {
    return isHeadless() || AudioSdlOutput::defaultOpens();
}

std::unique_ptr<AudioOutput> openAudioOutput(int device, AudioOutput::Done done) {
    if (isHeadless())
        return device == AUDIO_DEFAULT_DEVICE || device == 0 ? openNullAudioOutput(std::move(done))
                                                             : nullptr;
    std::string name;
    if (device != AUDIO_DEFAULT_DEVICE) {
        std::vector<AudioDeviceInfo> list = AudioSdlOutput::devices();
        auto found = std::find_if(list.begin(), list.end(), [device](const AudioDeviceInfo& info) {
            return info.number == device;
        });
        // A number that SDL2 does not list gives null rather than the default device.
        if (found == list.end())
            return nullptr;
        name = found->name;
    }
    // An empty name, from the default device or a listed device without a name, is passed as null.
    return AudioSdlOutput::open(name.empty() ? nullptr : name.c_str(), std::move(done));
}

std::unique_ptr<AudioOutput> openNullAudioOutput(AudioOutput::Done done) {
    return std::make_unique<AudioPacedOutput>(std::move(done));
}

} // namespace platform
