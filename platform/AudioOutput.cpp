#include "platform/AudioOutput.h"

#include "platform/AudioPacedOutput.h"
#include "platform/AudioSdlOutput.h"
#include "platform/Backend.h"

namespace platform {

namespace {

const AudioDeviceInfo headlessDevice = {"Lumivex headless output", 2, true, 0};

} // namespace

std::vector<AudioDeviceInfo> audioOutputDevices() {
    if (isHeadless())
        return {headlessDevice};
    return AudioSdlOutput::devices();
}

bool hasDefaultAudioOutput() {
    return isHeadless() || AudioSdlOutput::available();
}

std::unique_ptr<AudioOutput> openAudioOutput(int device, AudioOutput::Done done) {
    if (isHeadless())
        return device == AUDIO_DEFAULT_DEVICE || device == 0 ? openNullAudioOutput(std::move(done))
                                                             : nullptr;
    std::vector<AudioDeviceInfo> list = AudioSdlOutput::devices();
    if (device != AUDIO_DEFAULT_DEVICE && (device < 0 || std::size_t(device) >= list.size()))
        return nullptr;
    const char* name =
        device == AUDIO_DEFAULT_DEVICE ? nullptr : list[std::size_t(device)].name.c_str();
    return AudioSdlOutput::open(name, std::move(done));
}

std::unique_ptr<AudioOutput> openNullAudioOutput(AudioOutput::Done done) {
    return std::make_unique<AudioPacedOutput>(std::move(done));
}

} // namespace platform
