// The MIDI sequencer: plays a Standard MIDI File through a MIDI output with
// a 16 ms tick on absolute deadlines. It keeps the state of the 16 channels
// to silence hanging notes, scale every volume by the master volume and the
// fade level, and restore everything when it loops back to the snapshot
// taken at the loop point. Device work happens on the sequencer thread,
// which receives requests as thread messages.
#pragma once

#include "foundation/FCCriticalSection.h"
#include "foundation/FCEvent.h"
#include "foundation/FCThread.h"
#include "platform/audio/MidiOutput.h"
#include "platform/system/PeriodicTimer.h"
#include "sound/midi/FCMidiChannel.h"
#include "sound/midi/FCMidiTrack.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FCMidi {
public:
    using OutputOpener = std::function<std::unique_ptr<platform::MidiOutput>()>;

    static constexpr UINT endRequest = 1504;
    static constexpr UINT playRequest = 1505;
    static constexpr UINT stopRequest = 1506;
    static constexpr UINT volumeRequest = 1508;
    static constexpr UINT resendRequest = 1509;
    static constexpr int fadeInMode = 4;
    static constexpr int fadeOutMode = 5;

    explicit FCMidi(OutputOpener opener = platform::openMidiOutput);
    FCMidi(const FCMidi&) = delete;
    FCMidi& operator=(const FCMidi&) = delete;
    virtual ~FCMidi();

    void setFileName(const std::string& name) { fileName = name; }
    void setLoop(bool loop);
    void setLoopPointTime(std::uint32_t ms) { loopPointTime = ms; }
    // Requests to the sequencer thread; each waits until it is done.
    void play(int mode = 0, int milliseconds = 0);
    void stop(int mode = 0, int milliseconds = 0);
    void setMasterVolume(int percent);
    bool isPlaying() const { return playing; }

    // Loads a file into tracks; false when it is not a usable SMF. Throws
    // CannotOpenException for a file that cannot be read and
    // NotEnoughMemoryException when its copy does not fit; play reports
    // either in a box and plays nothing.
    bool loadMidi(const std::string& name);
    // The tracks of a Standard MIDI File held in `file`, read in place;
    // none when it is not one. `division` receives the ticks per quarter.
    static std::vector<FCMidiTrack> parseTracks(FCMidiTrack::Bytes file, int& division);
    void setTempo(int bpm);
    std::size_t trackCount() const { return tracks.size(); }

private:
    using Lock = FCAutoLock;
    struct ClockValues {
        int tempo = 120;
        std::int64_t tickBase = 0;
        std::uint32_t elapsed = 0;
        std::int64_t tempoTime = 0;
        std::int64_t clock = 0;
        std::int64_t tick = 0;
    };

    static unsigned threadMain(void* midi);
    void run();
    void request(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void startPlaying(int mode, int milliseconds);
    void stopPlaying(int mode, int milliseconds);
    void onTick();
    bool fadeTick();
    void stopFromTick();
    void silenceNotes();
    void takeSnapshot();
    void loopBack();
    void processTrack(FCMidiTrack& track, std::int64_t until);
    void sendEvent(FCMidiTrack& track, const FCMidiTrack::Event& event);
    bool sendShort(std::uint32_t message);
    void sendLong(std::vector<std::uint8_t> bytes);
    void remember(FCMidiChannel& channel, std::uint32_t message);
    std::uint32_t scaledVolume(const FCMidiChannel& channel) const;
    void resendChannel(const FCMidiChannel& channel, bool volumeOnly);
    void resetChannels();

    OutputOpener openOutput;
    std::unique_ptr<platform::MidiOutput> output;
    std::unique_ptr<platform::PeriodicTimer> timer;
    FCThread thread;
    FCEvent requestDone;
    FCCriticalSection clockLock;
    FCCriticalSection outputLock;
    std::atomic<std::uint32_t> modeFlags{0};
    std::atomic<bool> playing{false};
    std::vector<std::uint8_t> fileData;
    std::vector<FCMidiTrack> tracks;
    int division = 480;
    int masterVolume = 100;
    int fadeLevel = 100;
    int fadeStep = 0;
    std::uint32_t tickCount = 0;
    // When the timer started, and the 16 ms ticks counted since.
    std::uint64_t ticksStartedAt = 0;
    std::uint64_t ticksRun = 0;
    std::uint32_t loopPointTime = 0;
    bool snapshotTaken = false;
    std::array<FCMidiChannel, 16> channels;
    std::array<FCMidiChannel, 16> savedChannels;
    ClockValues now;
    ClockValues saved;
    std::string fileName;
};
