/*
 * Plays one sound channel by decoding a file into fixed-size blocks and mixing them into a shared
 * 32-bit buffer. open sets the channel up and fills a pool of free blocks, decoding ahead into
 * readyBlocks unless the channel plays at intervals. mix takes one ready block per call, adds it
 * at the channel's volume and hands it back to the free pool marked silent. Looping, repeats and
 * interval play are settled in decodeBlock when the decoder runs dry, and the echo or analyser
 * pass is applied as each block is decoded. One timer serves both fades and interval replays, and
 * most members take the channel lock.
 */
#include "sound/FCWaveChannel.h"

#include "foundation/Diagnostic.h"
#include "platform/dialogs/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Indexed by a volume index from 0 to 256; volumeFactor reads it only below 245.
constexpr unsigned char volumeCurve[257] = {
    0,   0,   0,   0,   1,   1,   1,   1,   1,   1,   2,   2,   2,   2,   3,   3,   3,   4,   4,
    4,   5,   5,   6,   6,   6,   7,   7,   8,   9,   9,   10,  10,  11,  11,  12,  13,  13,  14,
    15,  16,  16,  17,  18,  19,  20,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,
    32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  43,  44,  45,  46,  47,  49,  50,  51,  52,
    54,  55,  56,  57,  59,  60,  61,  63,  64,  65,  67,  68,  70,  71,  72,  74,  75,  77,  78,
    80,  81,  82,  84,  85,  87,  88,  90,  91,  93,  94,  96,  97,  99,  100, 102, 104, 105, 107,
    108, 110, 111, 113, 114, 116, 118, 119, 121, 122, 124, 125, 127, 129, 130, 132, 133, 135, 136,
    138, 139, 141, 143, 144, 146, 147, 149, 150, 152, 153, 155, 157, 158, 160, 161, 163, 164, 166,
    167, 169, 170, 172, 173, 175, 176, 177, 179, 180, 182, 183, 185, 186, 187, 189, 190, 192, 193,
    194, 196, 197, 198, 200, 201, 202, 203, 205, 206, 207, 208, 210, 211, 212, 213, 214, 216, 217,
    218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236,
    237, 237, 238, 239, 240, 241, 241, 242, 243, 244, 244, 245, 246, 246, 247, 247, 248, 248, 249,
    250, 250, 251, 251, 251, 252, 252, 253, 253, 253, 254, 254, 254, 255, 255, 255, 255};

constexpr int intervalReplayBlocks = 8;
constexpr unsigned fadeTimerMs = 100;

std::int16_t saturate(int value) {
    // Clamps a mixed sample to the 16-bit range: 40000 becomes 32767 and -40000 becomes -32768.
    return std::int16_t(std::clamp(value, -32768, 32767));
}

// Samples mixed between two requests for the upcoming block: 512 bytes of
// this block, while 1,024 bytes of the upcoming one are asked for.
constexpr int samplesPerStep = 256;

// One block into the 32-bit mix: unchanged at unity, else each side scaled
// by its factor (256 = unity). Blocks were decoded long before they are
// mixed and sit in main memory by then, and 64 of them come from scattered
// places, which the processor does not foresee: while one block is mixed,
// the next one (`upcoming`, may be null) is fetched, two bytes for each
// byte mixed. Measured here, this makes mixing 64 channels about twice as
// fast.
[[gnu::always_inline]] inline void addScaledLoop(const std::int16_t* __restrict in,
                                                 std::int32_t* __restrict mix, int left, int right,
                                                 const char* upcoming) {
    for (int start = 0; start < WaveBlock::samples; start += samplesPerStep) {
        // Each step prefetches 1,024 bytes in 64-byte lines at four times its sample offset, and
        // only during the first half of the block, so the whole upcoming block has been requested
        // by mid-block.
        if (upcoming && start < WaveBlock::samples / 2)
            for (int line = 0; line < samplesPerStep * 4; line += 64)
                __builtin_prefetch(upcoming + start * 4 + line);
        const std::int16_t* __restrict from = in + start;
        std::int32_t* __restrict to = mix + start;
        // At unity on both sides the multiply is skipped. Otherwise even samples take the left
        // factor and odd samples the right one.
        if (left == 256 && right == 256) {
            for (int i = 0; i < samplesPerStep; ++i)
                to[i] += from[i];
        } else {
            for (int i = 0; i < samplesPerStep; i += 2) {
                // For example, a left factor of 128 on a sample of 1000 adds 128*1000>>8 = 500.
                to[i] += left * from[i] >> 8;
                to[i + 1] += right * from[i + 1] >> 8;
            }
        }
    }
}

// The same loop built for AVX2, which makes the scaled sum about twice as
// fast; chosen at run time where the processor has it.
[[gnu::target("avx2")]] void addScaledAvx2(const std::int16_t* in, std::int32_t* mix, int left,
                                           int right, const char* upcoming) {
    addScaledLoop(in, mix, left, right, upcoming);
}

void addScaledPlain(const std::int16_t* in, std::int32_t* mix, int left, int right,
                    const char* upcoming) {
    addScaledLoop(in, mix, left, right, upcoming);
}

void addScaled(const std::int16_t* in, std::int32_t* mix, int left, int right,
               const char* upcoming) {
    // Tested once, on the first call; every later call reuses the choice.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    (avx2 ? addScaledAvx2 : addScaledPlain)(in, mix, left, right, upcoming);
}

void showOpenFailure(const std::string& file, int type) {
    std::string text = "指定されたファイル\n" + file +
                       (type == FCWaveDecoder::cannotMap
                            ? " は、\n存在しないか壊れています。無視して処理を継続します。"
                            : " は、\n再生できないフォーマットです。無視して処理を継続します。");
    platform::messageBox(nullptr, text.c_str(), "FCString class", MB_TASKMODAL | MB_SETFOREGROUND);
}

} // namespace

int FCWaveChannel::volumeFactor(int index) {
    // The index is clamped to 0..256, and from 245 upwards the factor is unity. For example, 300
    // and 250 both give 256.
    index = std::clamp(index, 0, 256);
    return index >= 245 ? 256 : volumeCurve[index];
}

FCWaveChannel::FCWaveChannel() {
    doneEvent.create(true, true);
    // Sized to one block's frames, because applyEffects hands the analyser one block at a time.
    analyser = std::make_unique<UxFFT>();
    analyser->setSize(WaveBlock::frames);
}

FCWaveChannel::~FCWaveChannel() {
    release();
}

void FCWaveChannel::callback(int code) {
    // Nothing is reported when no callback is set.
    if (eventCallback)
        eventCallback(number, code, position, stateBits);
}

void FCWaveChannel::open(int channelNumber, const OpenRequest& request) {
    Lock guard(lock);
    // Setting the done event releases anyone waiting on the sound this open replaces.
    doneEvent.set();
    repeat = request.repeat;
    stateBits = request.flags | Closed;
    number = channelNumber;
    bufferTenths = request.bufferTenths;
    userValue = request.userValue;
    // Cancels any fade or interval timer left from the previous sound before the fields are reset.
    killTimer();
    levelNotify = endNotify = nullptr;
    volumeLeft = volumeRight = 256;
    position = loopStart = request.loopStart;
    history.clear();
    echoDelay = echoLevel = echoCount = analyserParamA = 0;
    analyserParamB = nullptr;
    // The effect bits are cleared and then set again only from the request's effects.
    stateBits &= ~(Echo | AnalyseA | AnalyseB);
    if (const Effects* effects = request.effects) {
        if (effects->flags & 0x1) {
            echoDelay = std::max(effects->echoDelay, 0);
            // Level × sample must stay within 32 bits.
            echoLevel = std::clamp(effects->echoLevel, -65535, 65535);
            echoCount = std::max(effects->echoCount, 0);
            stateBits |= Echo;
            // The echo's past starts silent; only channels with an echo keep one.
            history.resize(historyBlocks);
        }
        if (effects->flags & 0x10) {
            stateBits |= AnalyseA;
            analyserParamA = effects->analyserParamA;
        }
        if (effects->flags & 0x20) {
            stateBits |= AnalyseB;
            analyserParamB = effects->analyserParamB;
        }
    }
    // Blocks still ready from the previous sound go back to the free pool, marked silent, before
    // the new decoder fills any.
    recycleReadyBlocks();
    createDecoder(request);
    // When the decoder cannot be created the channel stays without one, and prepare then returns
    // 0.
    if (!decoder)
        return;
    // An in-memory sound decodes every block now into readyBlocks and builds no free pool.
    if (stateBits & OnMemory) {
        decodeWholeFile();
        return;
    }
    // The pool holds max(bufferTenths, 1) × 17640 bytes divided by the block size, plus one. If a
    // block were 4,096 bytes, 5 tenths would give 88200/4096 + 1 = 22 blocks. The pool only grows
    // across opens.
    std::size_t pool = std::size_t(std::max(bufferTenths, 1)) * 17640 / WaveBlock::bytes + 1;
    while (freeBlocks.size() < pool)
        freeBlocks.emplace_back();
    // The skip comes before any decoding, so the first ready block starts past the skipped bytes.
    skip(request.skipBytes);
    // An interval channel starts empty; its first timer, in replayInterval, does the decoding.
    if (!(stateBits & Interval))
        decodeAhead(int(freeBlocks.size()));
}

void FCWaveChannel::createDecoder(const OpenRequest& request) {
    releaseDecoder();
    int type =
        request.decoderType < 0 ? FCWaveDecoder::detect(request.file.c_str()) : request.decoderType;
    decoder = FCWaveDecoder::create(type);
    if (!decoder) {
        // cannotMap is passed through and every other failure as -1, which only selects the
        // message text.
        showOpenFailure(request.file, type == FCWaveDecoder::cannotMap ? type : -1);
        return;
    }
    decoder->setKey(request.keySwitch, request.key, request.keyWords);
    decoder->open(request.file.c_str(), request.decoderArgument);
    // The reader restarts so no state from the previous decoder carries over.
    reader.restart();
    callback(DecoderCreated);
}

void FCWaveChannel::releaseDecoder() {
    if (!decoder)
        return;
    decoder.reset();
    callback(DecoderReleased);
}

void FCWaveChannel::decodeWholeFile() {
    // A sound held in memory plays once: the decoder stays at its end.
    std::uint32_t loop = stateBits & Loop;
    // Loop is cleared during the decode so that decodeBlock stops at the end, and it is restored
    // afterwards, also on bad_alloc before the NotEnoughMemoryException.
    stateBits &= ~Loop;
    try {
        for (;;) {
            WaveBlock block;
            if (!decodeBlock(block))
                break;
            readyBlocks.push_back(std::move(block));
        }
    } catch (const std::bad_alloc&) {
        stateBits |= loop;
        throw NotEnoughMemoryException("FCWaveChannel - decode()");
    }
    stateBits |= loop;
}

// Skips read the decoder's own stream, never a loop's restart; a few bytes
// (16 or fewer) are not worth a skip.
void FCWaveChannel::skip(int bytes) {
    if (bytes <= 16 || (stateBits & EndOfData))
        return;
    // A failed skip marks the end of the data, so later decodes return nothing until a rewind or
    // loop restart clears it.
    if (!reader.skip(*decoder, bytes / 4))
        stateBits |= EndOfData;
}

bool FCWaveChannel::decodeBlock(WaveBlock& block) {
    if (!decoder || (stateBits & EndOfData))
        return false;
    block.channel = number;
    // At the end of the stream, an interval channel with repeat 0 becomes a plain loop. Without
    // Loop the block stays unfilled; otherwise the loop restarts and the second read must succeed.
    if (!reader.read(*decoder, block)) {
        stateBits |= EndOfData;
        if ((stateBits & Interval) && repeat == 0)
            stateBits = (stateBits & ~Interval) | Loop;
        if (!(stateBits & Loop))
            return false;
        restartLoop();
        if (!reader.read(*decoder, block))
            return false;
        stateBits &= ~EndOfData;
        // repeat counts the restarts still allowed. With repeat 3, the third restart brings it to
        // 0 and clears Loop; with repeat 0 the loop never ends.
        if (repeat != 0 && --repeat == 0)
            stateBits &= ~Loop;
    }
    if (stateBits & EffectBits)
        applyEffects(block);
    return true;
}

void FCWaveChannel::restartLoop() {
    rewindDecoder();
    position = 0;
    if (loopStart > 0) {
        // EndOfData must be cleared first, because skip does nothing while it is set.
        stateBits &= ~EndOfData;
        skip(loopStart);
        position = loopStart;
    }
}

void FCWaveChannel::rewindDecoder() {
    decoder->rewind();
    reader.restart();
}

void FCWaveChannel::applyEffects(WaveBlock& block) {
    // An analysed block takes the forward and inverse transform and returns here, so the echo is
    // not applied even when Echo is also set.
    if (stateBits & (AnalyseA | AnalyseB)) {
        analyser->load(block.data.get(), 2, WaveBlock::frames);
        analyser->forward();
        analyser->inverse();
        analyser->store(block.data.get());
        return;
    }
    // Only the echo reads the history, and only a channel opened with an
    // echo keeps one: the other effect bits leave the block as it is.
    if (!(stateBits & Echo))
        return;
    // The history is kept newest first. The oldest buffer is reused to hold a copy of this block
    // taken before the echo is added, so history[0] holds the current dry block.
    WaveBlock oldest = std::move(history.back());
    history.pop_back();
    std::memcpy(oldest.data.get(), block.data.get(), WaveBlock::bytes);
    history.push_front(std::move(oldest));
    addEcho(block);
}

void FCWaveChannel::addEcho(WaveBlock& block) {
    std::int16_t* out = block.data.get();
    // Repeat k is delayed by echoDelay plus k blocks at the level shifted down k times. For
    // example, level 200 gives 200, 100, 50 and so on. The loop stops at level 0, at a delay
    // beyond the history, or after 31 repeats.
    for (int k = 0; k <= echoCount && k < 31; ++k) {
        // Halved towards zero: a negative level fades as a positive one does.
        int level = echoLevel / (1 << k);
        long delay = long(echoDelay) + long(WaveBlock::frames) * k;
        if (level == 0 || delay > long(WaveBlock::frames) * (historyBlocks - 1))
            break;
        for (int i = 0; i < WaveBlock::frames; ++i) {
            long past = i - delay;
            // back counts the blocks to reach into the past: with F frames per block, past = -1
            // gives back 1 and frame F-1 of history[1].
            long back = past >= 0 ? 0 : (-past + WaveBlock::frames - 1) / WaveBlock::frames;
            const std::int16_t* source =
                history[std::size_t(back)].data.get() + (past + back * WaveBlock::frames) * 2;
            out[2 * i] = saturate(out[2 * i] + (level * source[0] >> 8));
            out[2 * i + 1] = saturate(out[2 * i + 1] + (level * source[1] >> 8));
        }
    }
}

void FCWaveChannel::decodeAhead(int blocks) {
    Lock guard(lock);
    while (blocks-- > 0 && !freeBlocks.empty()) {
        // A block that fails to decode stays at the front of the free pool, and decoding stops.
        if (!decodeBlock(freeBlocks.front()))
            return;
        readyBlocks.push_back(std::move(freeBlocks.front()));
        freeBlocks.pop_front();
    }
}

void FCWaveChannel::recycleReadyBlocks() {
    while (!readyBlocks.empty()) {
        // Every block returning to the free pool is marked silent, as mix does below.
        readyBlocks.front().flags |= WaveBlock::silent;
        freeBlocks.push_back(std::move(readyBlocks.front()));
        readyBlocks.pop_front();
    }
}

int FCWaveChannel::prepare() {
    Lock guard(lock);
    // Returns 0 when the channel is already playing or has no decoder, and 1 for a normal start.
    // An interval channel is marked Waiting and returns -(repeat % 10 + 1); for example, repeat 23
    // gives -4.
    if ((stateBits & Playing) || !decoder)
        return 0;
    doneEvent.set();
    // Each start clears the top five state bits before setting Playing.
    stateBits = (stateBits & ~0xF8000000u) | Playing;
    if (!(stateBits & Interval))
        return 1;
    stateBits |= Waiting;
    return -((repeat % 10) + 1);
}

void FCWaveChannel::addToMix(const WaveBlock& block, std::int32_t* mixBuffer,
                             const void* upcoming) const {
    addScaled(block.data.get(), mixBuffer, volumeLeft, volumeRight,
              static_cast<const char*>(upcoming));
}

const void* FCWaveChannel::upcomingBlock() {
    Lock guard(lock);
    // The data of the block the next mix will take, or null when nothing is ready.
    return readyBlocks.empty() ? nullptr : readyBlocks.front().data.get();
}

FCWaveChannel::MixResult FCWaveChannel::mix(std::int32_t* mixBuffer, const void* upcoming) {
    Lock guard(lock);
    MixResult result = Skipped;
    // While any skip bit is set, nothing is mixed, but MixAttempted is still reported.
    if (!(stateBits & SkipBits)) {
        // A decoder that fell behind catches up here instead of ending the sound.
        if (readyBlocks.empty())
            decodeAhead(1);
        if (!readyBlocks.empty()) {
            WaveBlock block = std::move(readyBlocks.front());
            readyBlocks.pop_front();
            // A silent block, or zero volume on both sides, is not added but still uses up a block
            // and advances the position.
            bool sounding = !block.isSilent() && (volumeLeft != 0 || volumeRight != 0);
            if (sounding)
                addToMix(block, mixBuffer, upcoming);
            if (levelNotify) {
                if (sounding)
                    levelNotify->blockSounding(levelNotifyParam);
                else
                    levelNotify->blockSilent(levelNotifyParam);
            }
            // position counts the frames consumed, added or not.
            position += WaveBlock::frames;
            block.flags |= WaveBlock::silent;
            freeBlocks.push_back(std::move(block));
            result = Mixed;
        } else {
            stateBits |= Waiting;
            // An interval channel re-arms its timer for repeat seconds and reports Skipped; for
            // example, repeat 3 waits 3000 ms. Any other channel reports NoMoreData.
            if (stateBits & Interval) {
                armTimer(unsigned(repeat) * 1000);
                result = Skipped;
            } else {
                result = NoMoreData;
            }
        }
    }
    callback(MixAttempted);
    return result;
}

void FCWaveChannel::stop(int how) {
    Lock guard(lock);
    if (!(stateBits & Playing))
        return;
    // Playing is cleared and the timer killed before the decoder and the notifiers are told.
    stateBits &= ~Playing;
    killTimer();
    doneEvent.set();
    if (decoder)
        decoder->stopHook();
    if (levelNotify)
        levelNotify->stopped(how);
    if (endNotify)
        endNotify->finished(endNotifyParam);
}

void FCWaveChannel::setVolume(int leftIndex, int rightIndex) {
    Lock guard(lock);
    if (leftIndex >= 0)
        volumeLeft = leftIndex == 0 ? 0 : volumeFactor(leftIndex);
    if (rightIndex >= 0)
        volumeRight = rightIndex == 0 ? 0 : volumeFactor(rightIndex);
}

void FCWaveChannel::fadeTo(int leftIndex, int rightIndex, int milliseconds) {
    Lock guard(lock);
    // An interval channel jumps straight to the new volume without a fade.
    if (stateBits & Interval) {
        setVolume(leftIndex, rightIndex);
        return;
    }
    doneEvent.reset();
    fadeFromLeft = volumeLeft;
    fadeFromRight = volumeRight;
    fadeToLeft = leftIndex == 0 ? 0 : volumeFactor(leftIndex);
    fadeToRight = rightIndex == 0 ? 0 : volumeFactor(rightIndex);
    // Gives one step per 100 ms, plus one: 1000 ms gives 11 steps, and 0 or a negative time gives
    // 1 step, reached at the first tick.
    fadeSteps = std::max(milliseconds, 0) / 100 + 1;
    fadeStep = 0;
    // A fade already running keeps its timer; the new targets apply from its next tick.
    if (timerId == 0)
        armTimer(fadeTimerMs);
}

void FCWaveChannel::armFirstStart(int seconds) {
    Lock guard(lock);
    armTimer(unsigned(seconds) * 1000);
}

void FCWaveChannel::armTimer(unsigned ms) {
    if (!timers)
        return;
    killTimer();
    timerId = timers->setTimer(ms);
}

bool FCWaveChannel::killTimer() {
    if (timerId == 0 || !timers)
        return false;
    bool killed = timers->killTimer(timerId);
    // timerId is cleared whatever killTimer returned.
    timerId = 0;
    return killed;
}

bool FCWaveChannel::onTimer(std::uintptr_t id) {
    Lock guard(lock);
    // Ids other than the current timer, such as one already killed, are ignored.
    if (id == 0 || id != timerId)
        return false;
    if (stateBits & Interval) {
        // Replays only when this timer was really killed, so each arming gives at most one replay.
        if (killTimer())
            replayInterval();
        return true;
    }
    fadeStepTimer();
    return true;
}

void FCWaveChannel::replayInterval() {
    recycleReadyBlocks();
    if (decoder)
        rewindDecoder();
    stateBits &= ~(Waiting | EndOfData);
    decodeAhead(intervalReplayBlocks);
}

void FCWaveChannel::fadeStepTimer() {
    ++fadeStep;
    if (fadeStep < fadeSteps) {
        // Linear steps between the two volumes. For example, from 256 to 0 in 11 steps, step 5
        // gives 256 + (-1280/11) = 256 - 116 = 140.
        volumeLeft = fadeFromLeft + (fadeToLeft - fadeFromLeft) * fadeStep / fadeSteps;
        volumeRight = fadeFromRight + (fadeToRight - fadeFromRight) * fadeStep / fadeSteps;
        return;
    }
    volumeLeft = fadeToLeft;
    volumeRight = fadeToRight;
    killTimer();
    // The done event is set only after the last step, releasing waitDone.
    doneEvent.set();
}

void FCWaveChannel::rewind() {
    Lock guard(lock);
    stateBits &= ~EndOfData;
    position = 0;
    if (decoder)
        rewindDecoder();
    // Ready blocks go back to the free pool after the rewind, so nothing decoded before it is
    // mixed.
    recycleReadyBlocks();
    if (!(stateBits & OnMemory))
        decodeAhead(int(freeBlocks.size()));
}

void FCWaveChannel::release() {
    Lock guard(lock);
    stateBits |= Closed;
    doneEvent.set();
    releaseDecoder();
    recycleReadyBlocks();
}

void FCWaveChannel::setLevelNotify(FCWaveNotify* notify, std::uint32_t param) {
    Lock guard(lock);
    levelNotify = notify;
    levelNotifyParam = param;
}

void FCWaveChannel::setEndNotify(FCWaveNotify* notify, std::uint32_t param) {
    Lock guard(lock);
    endNotify = notify;
    endNotifyParam = param;
}

std::uint32_t FCWaveChannel::state() const {
    Lock guard(lock);
    return stateBits;
}

int FCWaveChannel::playPosition() const {
    Lock guard(lock);
    return position;
}

int FCWaveChannel::leftVolume() const {
    Lock guard(lock);
    return volumeLeft;
}

int FCWaveChannel::rightVolume() const {
    Lock guard(lock);
    return volumeRight;
}

void FCWaveChannel::waitDone() {
    // Waits with no timeout and without the lock, so stop, a fade's end or a release on another
    // thread can set the event.
    doneEvent.wait(INFINITE);
}
