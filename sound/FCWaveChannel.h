// One playback channel of the wave device: it owns the decoder of one sound
// file and a fixed pool of decoded blocks that the device thread keeps
// filled ahead of playback, and it mixes one block per output buffer with
// its volume, timed fades, loops, interval replays, echo or the spectral
// filter, reporting progress through FCWaveNotify and a plain callback.
#pragma once

#include "foundation/FCCriticalSection.h"
#include "foundation/FCEvent.h"
#include "sound/FCWaveNotify.h"
#include "sound/FCWaveTimerHost.h"
#include "sound/UxBlockReader.h"
#include "sound/UxFFT.h"
#include "sound/decoder/FCWaveDecoder.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class FCWaveChannel {
public:
    enum StateBits : std::uint32_t {
        OnMemory = 0x1,
        Loop = 0x2,
        Interval = 0x4,
        Echo = 0x100,
        AnalyseA = 0x1000,
        AnalyseB = 0x2000,
        EffectBits = 0xFF00,
        EndOfData = 0x04000000,
        Playing = 0x08000000,
        Waiting = 0x40000000,
        Closed = 0x80000000,
        // While any of these is set, mixing skips the channel.
        SkipBits = 0xF0000000,
    };
    // Results of `mix`.
    enum MixResult { NoMoreData = 0, Mixed = 1, Skipped = 2 };
    // Codes of the event callback.
    enum CallbackCode { DecoderCreated = 1, DecoderReleased = 2, MixAttempted = 3 };

    // The effects record given at open.
    struct Effects {
        std::uint32_t flags = 0; // 0x1 echo, 0x10 and 0x20 analyser
        int echoDelay = 0;       // frames
        int echoLevel = 0;       // 256 = unity
        int echoCount = 0;
        int analyserParamA = 0;
        void* analyserParamB = nullptr;
    };
    struct OpenRequest {
        std::string file;
        std::uint32_t flags = 0;
        int repeat = 0;
        int decoderType = -1; // -1: detect
        int bufferTenths = 20;
        int decoderArgument = 0;
        const Effects* effects = nullptr;
        int keySwitch = 0;
        int keyWords = 0;
        std::uint32_t key = 0;
        int skipBytes = 0;
        int loopStart = 0;
        int userValue = 0;
    };
    using EventCallback = void (*)(int channel, int code, int position, std::uint32_t state);

    static constexpr int historyBlocks = 10;
    // The volume factor (256 = unity) of a volume index 0..256.
    static int volumeFactor(int index);

    FCWaveChannel();
    FCWaveChannel(const FCWaveChannel&) = delete;
    FCWaveChannel& operator=(const FCWaveChannel&) = delete;
    virtual ~FCWaveChannel();

    void setTimerHost(FCWaveTimerHost* host) { timers = host; }
    void open(int number, const OpenRequest& request);
    // 0 nothing to do, 1 start now, -n interval mode: first play after n seconds.
    int prepare();
    // upcoming: the block mixed next (of another channel), fetched from
    // memory while this one is mixed; null for none.
    MixResult mix(std::int32_t* mixBuffer, const void* upcoming = nullptr);
    // The data of the block this channel mixes next; null when none is ready.
    const void* upcomingBlock();
    void decodeAhead(int blocks);
    void rewind();
    void stop(int how);
    void setVolume(int leftIndex, int rightIndex);
    void fadeTo(int leftIndex, int rightIndex, int milliseconds);
    // Arms the channel's timer for the first play of an interval channel.
    void armFirstStart(int seconds);
    bool onTimer(std::uintptr_t id);
    void release();

    void setLevelNotify(FCWaveNotify* notify, std::uint32_t param);
    void setEndNotify(FCWaveNotify* notify, std::uint32_t param);
    void setEventCallback(EventCallback callback) { eventCallback = callback; }

    int channelNumber() const { return number; }
    std::uint32_t state() const;
    int playPosition() const;
    int userData() const { return userValue; }
    int leftVolume() const;
    int rightVolume() const;
    // Waits until a fade has ended or the channel has stopped.
    void waitDone();

private:
    using Lock = FCAutoLock;

    void createDecoder(const OpenRequest& request);
    void releaseDecoder();
    bool decodeBlock(WaveBlock& block);
    void restartLoop();
    void rewindDecoder();
    void skip(int bytes);
    void decodeWholeFile();
    void applyEffects(WaveBlock& block);
    void addEcho(WaveBlock& block);
    void recycleReadyBlocks();
    void addToMix(const WaveBlock& block, std::int32_t* mixBuffer, const void* upcoming) const;
    void armTimer(unsigned ms);
    bool killTimer();
    void replayInterval();
    void fadeStepTimer();
    void callback(int code);

    mutable FCCriticalSection lock;
    int number = -1;
    std::uint32_t stateBits = Closed;
    int repeat = 0;
    std::unique_ptr<FCWaveDecoder> decoder;
    UxBlockReader reader;
    int bufferTenths = 20;
    FCWaveTimerHost* timers = nullptr;
    std::uintptr_t timerId = 0;
    FCEvent doneEvent;
    int volumeLeft = 256;
    int volumeRight = 256;
    int fadeFromLeft = 0, fadeFromRight = 0, fadeToLeft = 0, fadeToRight = 0;
    int fadeSteps = 0, fadeStep = 0;
    std::deque<WaveBlock> freeBlocks;
    std::deque<WaveBlock> readyBlocks;
    std::deque<WaveBlock> history;
    int echoDelay = 0, echoLevel = 0, echoCount = 0;
    std::unique_ptr<UxFFT> analyser;
    int analyserParamA = 0;
    void* analyserParamB = nullptr;
    FCWaveNotify* levelNotify = nullptr;
    std::uint32_t levelNotifyParam = 0;
    FCWaveNotify* endNotify = nullptr;
    std::uint32_t endNotifyParam = 0;
    EventCallback eventCallback = nullptr;
    int position = 0;
    int loopStart = 0;
    int userValue = 0;
};
