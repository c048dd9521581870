// The wave output device: 64 channels mixed by a device thread into a ring
// of eight 2,048-frame buffers (46.4 ms each) of 44.1 kHz 16-bit stereo.
// Every failure of the output ends in "no sound": a message, then a paced
// null output that keeps time and still ends sounds, so the game never
// waits for audio that cannot play.
#pragma once

#include "foundation/FCCriticalSection.h"
#include "foundation/FCEvent.h"
#include "foundation/FCThread.h"
#include "platform/audio/AudioOutput.h"
#include "platform/system/MessageQueue.h"
#include "sound/FCWaveChannel.h"
#include "sound/FCWaveRecData.h"

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class FCWaveDevice : private FCWaveTimerHost {
public:
    static constexpr int channelCount = 64;
    static constexpr int bufferCount = 8;
    static constexpr int waveMapper = -1;
    static constexpr int noSound = -12345;
    // Thread messages of the device thread.
    static constexpr UINT quitMessage = 1570;
    static constexpr UINT fadeMessage = 1571;
    static constexpr UINT firstStartMessage = 1572;
    static constexpr UINT bufferDoneMessage = 957; // MM_WOM_DONE

    // The numbers name the device-selection dialog and its list and text
    // controls in the resources; this system builds that dialog itself
    // (FCWaveDeviceDialog).
    FCWaveDevice(int dialogId, int listId, int textId);
    FCWaveDevice(const FCWaveDevice&) = delete;
    FCWaveDevice& operator=(const FCWaveDevice&) = delete;
    virtual ~FCWaveDevice();

    void play(int channel, const FCWaveChannel::OpenRequest& request);
    void start(int channel, bool rewind);
    // channel < 0 stops every playing channel.
    void stop(int channel);
    // left and right are volume indexes 0..256 (0 and below fade a side to silence).
    void fade(int channel, int left, int right, int milliseconds);
    void close();
    void setMuted(bool mute) { muted = mute; }
    FCWaveChannel* channel(int number);
    int device() const { return deviceId; }
    bool isRunning() const { return threadRunning; }
    bool isPlaying(int channel);

    // Capture: while on, every written buffer is copied into the first
    // free record, which then moves to the filled ones.
    void setCapturing(bool on) { capturing = on; }
    void giveCaptureRecord(std::unique_ptr<FCWaveRecData> record);
    std::unique_ptr<FCWaveRecData> takeCaptureRecord();

private:
    struct Timer {
        unsigned period;
        std::uint64_t deadline;
    };

    void chooseDevice();
    static unsigned threadMain(void* device);
    void run();
    void openOutput();
    void fallBackToNullOutput();
    bool handle(const MSG& message);
    void fillBuffer(std::uintptr_t index);
    int mixPlaying();
    void capture(const std::int16_t* samples);
    void fireDueTimers();
    DWORD msUntilNextTimer();
    void request(UINT message, WPARAM wParam, LPARAM lParam);
    void stopAll();
    std::uintptr_t setTimer(unsigned ms) override;
    bool killTimer(std::uintptr_t id) override;
    void showError(const char* text, const char* caption);

    int deviceId = waveMapper;
    std::atomic<bool> threadRunning{false};
    bool showErrors = true;
    std::atomic<bool> muted{false};
    std::unique_ptr<platform::AudioOutput> output;
    std::array<std::vector<std::int16_t>, bufferCount> buffers;
    std::vector<std::int32_t> mixBuffer;
    FCThread thread;
    FCEvent replyEvent;
    std::array<FCWaveChannel, channelCount> channels;
    std::vector<FCWaveChannel*> playing;
    FCCriticalSection playingLock;
    FCCriticalSection timerLock;
    std::map<std::uintptr_t, Timer> timers;
    std::uintptr_t nextTimerId = 1;
    FCCriticalSection captureLock;
    std::deque<std::unique_ptr<FCWaveRecData>> captureFree;
    std::deque<std::unique_ptr<FCWaveRecData>> captureFilled;
    std::atomic<bool> capturing{false};
};
