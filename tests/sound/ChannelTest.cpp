/*
 * Tests FCWaveChannel, which reads a wave file one block at a time and adds each block, scaled by
 * left and right volume factors, into a 32-bit interleaved stereo mix buffer. It also tests UxFFT,
 * whose forward and inverse pair acts as a spectral filter. ManualTimers records each timer period
 * the channel asks for under its id, so a test fires timers itself through onTimer. Recorder logs
 * level and end notifications as one string. A channel is opened on a generated file, then prepare
 * is called, and then each mix call reports Mixed, Skipped or NoMoreData for one block.
 */
#include "sound/FCWaveChannel.h"
#include "sound/UxFFT.h"
#include "tests/sound/SoundFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>

using namespace soundtest;

namespace {

// Timers kept by hand: the test fires them.
class ManualTimers : public FCWaveTimerHost {
public:
    // Ids start at 1 and only grow, so `last` always names the timer set most recently.
    std::uintptr_t setTimer(unsigned ms) override {
        periods[++last] = ms;
        return last;
    }
    // Returns false for an id that was never set or is already killed, so a second kill of the
    // same timer shows.
    bool killTimer(std::uintptr_t id) override { return periods.erase(id) > 0; }
    std::map<std::uintptr_t, unsigned> periods;
    std::uintptr_t last = 0;
};

class Recorder : public FCWaveNotify {
public:
    // Each notification appends a token: "q" for a silent block, "s" for a sounding one, "stop"
    // plus the stop kind, "end" plus the end parameter.
    void blockSilent(std::uint32_t) override { events += "q"; }
    void blockSounding(std::uint32_t) override { events += "s"; }
    void stopped(int how) override { events += "stop" + std::to_string(how); }
    void finished(std::uint32_t param) override { events += "end" + std::to_string(param); }
    std::string events;
};

// A 44.1 kHz stereo file of `blocks` blocks, every frame (left, right).
std::string constantFile(const std::string& name, int blocks, std::int16_t left,
                         std::int16_t right) {
    std::vector<std::int16_t> samples;
    // Two samples per frame, so the file holds exactly `blocks` whole blocks with no partial block
    // at the end.
    for (int i = 0; i < blocks * WaveBlock::frames; ++i) {
        samples.push_back(left);
        samples.push_back(right);
    }
    std::string path = scratch(name);
    writeFile(path, makeWave(2, 44100, 16, littleEndian(samples)));
    return path;
}

struct ChannelFixture {
    explicit ChannelFixture(const std::string& file, std::uint32_t flags = 0, int repeat = 0,
                            int bufferTenths = 20,
                            const FCWaveChannel::Effects* effects = nullptr) {
        // Any timer the channel sets from here on is recorded in `timers`, where the test can fire
        // it by id.
        channel.setTimerHost(&timers);
        FCWaveChannel::OpenRequest request;
        request.file = enginePath(file);
        request.flags = flags;
        request.repeat = repeat;
        request.bufferTenths = bufferTenths;
        request.effects = effects;
        channel.open(3, request);
    }
    FCWaveChannel::MixResult mix() {
        // The channel adds into the buffer rather than overwriting it, so the buffer is zeroed
        // before each mix; otherwise the previous block's values would add up.
        std::fill(buffer.begin(), buffer.end(), 0);
        return channel.mix(buffer.data());
    }
    // Counts blocks until mix returns anything other than Mixed. The cap of 1000 makes an endless
    // loop return, and a result of 1000 means the sound never ended.
    int mixUntilEnd() {
        int mixed = 0;
        while (mixed < 1000 && mix() == FCWaveChannel::Mixed)
            ++mixed;
        return mixed;
    }
    ManualTimers timers;
    FCWaveChannel channel;
    // Two 32-bit slots per frame, left then right.
    std::vector<std::int32_t> buffer = std::vector<std::int32_t>(WaveBlock::samples);
};

} // namespace

// Maps a volume index to a factor out of 256, where 256 leaves samples unchanged. The curve is not
// linear: 64 gives 39 and 128 gives 130. Indexes below 0 give 0, and 245 or more give 256.
TEST(WaveChannel, VolumeCurve) {
    struct Case {
        int index, factor;
    } cases[] = {{0, 0},     {4, 1},     {64, 39}, {128, 130}, {244, 255},
                 {245, 256}, {256, 256}, {-5, 0},  {300, 256}};
    for (const Case& c : cases)
        EXPECT_EQ(FCWaveChannel::volumeFactor(c.index), c.factor) << c.index;
}

TEST(WaveChannel, MixAddsScaledSamplesAndReportsLevels) {
    ChannelFixture f(constantFile("constant.wav", 2, 1000, -1000));
    Recorder recorder;
    f.channel.setLevelNotify(&recorder, 0);
    ASSERT_EQ(f.channel.prepare(), 1);
    // The first block is mixed at the default volume and lands unchanged, so the default factor is
    // 256.
    ASSERT_EQ(f.mix(), FCWaveChannel::Mixed);
    EXPECT_EQ(f.buffer[0], 1000);
    EXPECT_EQ(f.buffer[1], -1000);
    // Left index 128 gives factor 130 and right index 64 gives factor 39. The shift floors:
    // -39,000 >> 8 is -152.3 rounded down to -153.
    f.channel.setVolume(128, 64);
    ASSERT_EQ(f.mix(), FCWaveChannel::Mixed);
    EXPECT_EQ(f.buffer[0], 130 * 1000 >> 8); // 507
    EXPECT_EQ(f.buffer[1], 39 * -1000 >> 8); // -153
    // After two blocks the position has moved on by the frames of both.
    EXPECT_EQ(f.channel.playPosition(), 2 * WaveBlock::frames);
    EXPECT_EQ(f.mix(), FCWaveChannel::NoMoreData);
    // One "s" per sounding block; the final NoMoreData call reports nothing.
    EXPECT_EQ(recorder.events, "ss");
}

// With both volumes at zero, blocks are still consumed and counted as Mixed, but nothing is added,
// and each block is reported silent.
TEST(WaveChannel, BothVolumesZeroConsumeBlocksSilently) {
    ChannelFixture f(constantFile("quiet.wav", 2, 1000, 1000));
    Recorder recorder;
    f.channel.setLevelNotify(&recorder, 0);
    f.channel.setVolume(0, 0);
    f.channel.prepare();
    EXPECT_EQ(f.mixUntilEnd(), 2);
    EXPECT_EQ(f.buffer[0], 0);
    EXPECT_EQ(recorder.events, "qq");
}

TEST(WaveChannel, LoopCountsAndEndlessLoop) {
    std::string file = constantFile("one.wav", 1, 5, 5);
    ChannelFixture three(file, FCWaveChannel::Loop, 3);
    three.channel.prepare();
    // Repeat 3 plays the one-block file four times: once, then three repeats.
    EXPECT_EQ(three.mixUntilEnd(), 4);
    ChannelFixture endless(file, FCWaveChannel::Loop, 0);
    endless.channel.prepare();
    // Repeat 0 with Loop never ends, so the count stops at the cap.
    EXPECT_EQ(endless.mixUntilEnd(), 1000);
}

TEST(WaveChannel, ASoundHeldInMemoryPlaysOnceWhateverItsLoop) {
    std::string file = constantFile("two.wav", 2, 5, 5);
    for (int repeat : {0, 1, 3}) {
        ChannelFixture f(file, FCWaveChannel::OnMemory | FCWaveChannel::Loop, repeat);
        f.channel.prepare();
        // With OnMemory set, the two blocks are played once whatever the repeat count.
        EXPECT_EQ(f.mixUntilEnd(), 2) << repeat;
    }
}

namespace {

// A 44.1 kHz stereo file whose frame i holds (i, -i).
std::string rampFile(const std::string& name, int blocks) {
    // Each frame's value is its own index, so the first sample mixed tells which frame a block
    // starts at.
    std::vector<std::int16_t> samples;
    for (int i = 0; i < blocks * WaveBlock::frames; ++i) {
        samples.push_back(std::int16_t(i));
        samples.push_back(std::int16_t(-i));
    }
    std::string path = scratch(name);
    writeFile(path, makeWave(2, 44100, 16, littleEndian(samples)));
    return path;
}

// The first frame of each block the channel mixes, until it ends.
std::vector<int> firstFrames(FCWaveChannel& channel) {
    std::vector<int> firsts;
    std::vector<std::int32_t> buffer(WaveBlock::samples);
    for (int i = 0; i < 20; ++i) {
        std::fill(buffer.begin(), buffer.end(), 0);
        // In the check that follows, zero samples are let through, because after the sound's data
        // runs out the rest of the last block is zero padding.
        if (channel.mix(buffer.data()) != FCWaveChannel::Mixed)
            break;
        // The frames of a block follow each other, across the blocks put together.
        for (int frame = 1; frame < WaveBlock::frames; ++frame)
            if (buffer[2 * frame] != 0 && buffer[2 * frame] != buffer[0] + frame) {
                ADD_FAILURE() << "frame " << frame << " of block " << i;
                break;
            }
        firsts.push_back(buffer[0]);
    }
    return firsts;
}

} // namespace

// 20 bytes is 5 frames of 4 bytes, so blocks start at 5, 2053 and 4101. 8192 bytes is one whole
// block, leaving two. 3 × 8192 - 4 leaves only the last frame, 6143, and skipping past the end
// leaves no block at all.
TEST(WaveChannel, SkipBytesStartTheSoundAtThatFrame) {
    // Three blocks, 6,144 frames of 4 bytes; 16 bytes and fewer are not skipped.
    std::string file = rampFile("ramp.wav", 3);
    struct Case {
        int skipBytes;
        std::vector<int> firsts;
    } cases[] = {{0, {0, 2048, 4096}},       {16, {0, 2048, 4096}}, {20, {5, 2053, 4101}},
                 {6000, {1500, 3548, 5596}}, {8192, {2048, 4096}},  {10000, {2500, 4548}},
                 {3 * 8192 - 4, {6143}},     {3 * 8192 + 4, {}}};
    for (const Case& c : cases) {
        ManualTimers timers;
        FCWaveChannel channel;
        channel.setTimerHost(&timers);
        FCWaveChannel::OpenRequest request;
        request.file = enginePath(file);
        request.skipBytes = c.skipBytes;
        channel.open(1, request);
        channel.prepare();
        EXPECT_EQ(firstFrames(channel), c.firsts) << c.skipBytes;
    }
}

TEST(WaveChannel, LoopsRestartAfterTheLoopStart) {
    // Two blocks played three times; the loop start skips 6,000 bytes
    // (1,500 frames) at each rewind, and the position starts from it.
    ManualTimers timers;
    FCWaveChannel channel;
    channel.setTimerHost(&timers);
    FCWaveChannel::OpenRequest request;
    request.file = enginePath(rampFile("loop-ramp.wav", 2));
    request.flags = FCWaveChannel::Loop;
    request.repeat = 2;
    request.loopStart = 6000;
    channel.open(1, request);
    EXPECT_EQ(channel.playPosition(), 6000);
    channel.prepare();
    std::vector<int> firsts = firstFrames(channel);
    // Repeat 2 gives three passes: the first starts at frame 0, and each rewind starts at frame
    // 1500.
    EXPECT_EQ(firsts, (std::vector<int>{0, 2048, 1500, 3548, 1500, 3548}));
}

TEST(WaveChannel, UnderrunIsNotAnEnd) {
    // A pool of 3 blocks for a sound of 6, never decoded ahead by the device.
    ChannelFixture f(constantFile("six.wav", 6, 7, 7), 0, 0, 1);
    f.channel.prepare();
    // All six blocks mix even though the small pool runs dry, so running out of buffered blocks is
    // not taken as the end.
    EXPECT_EQ(f.mixUntilEnd(), 6);
}

TEST(WaveChannel, IntervalWaitsThenReplaysAfterEachEnd) {
    ChannelFixture f(constantFile("blip.wav", 1, 9, 9), FCWaveChannel::Interval, 5);
    // With Interval set, mix skips until the first start is armed.
    ASSERT_EQ(f.channel.prepare(), -6);
    EXPECT_EQ(f.mix(), FCWaveChannel::Skipped);
    // The delay of 6 becomes one timer of 6000 ms.
    f.channel.armFirstStart(6);
    ASSERT_EQ(f.timers.periods.size(), 1u);
    EXPECT_EQ(f.timers.periods.begin()->second, 6000u);
    EXPECT_TRUE(f.channel.onTimer(f.timers.last));
    EXPECT_EQ(f.mix(), FCWaveChannel::Mixed);
    // After one play the channel skips again and sets a single 5000 ms timer, taken from the
    // interval value 5, for the next replay.
    EXPECT_EQ(f.mix(), FCWaveChannel::Skipped);
    ASSERT_EQ(f.timers.periods.size(), 1u);
    EXPECT_EQ(f.timers.periods.begin()->second, 5000u);
    EXPECT_TRUE(f.channel.onTimer(f.timers.last));
    EXPECT_EQ(f.mix(), FCWaveChannel::Mixed);
    // onTimer returns false for an id the channel did not set.
    EXPECT_FALSE(f.channel.onTimer(12345));
}

TEST(WaveChannel, FadesStepEveryHundredMilliseconds) {
    ChannelFixture f(constantFile("fade.wav", 1, 1, 1));
    f.channel.fadeTo(128, 0, 1000); // 11 steps towards 130 and 0
    // A fade runs on one 100 ms timer, so 1000 ms takes 11 steps.
    ASSERT_EQ(f.timers.periods.size(), 1u);
    EXPECT_EQ(f.timers.periods.begin()->second, 100u);
    f.channel.onTimer(f.timers.last);
    // Step 1 on the left: (130 - 256) × 1 / 11 = -126 / 11, which truncates to -11, giving 245.
    EXPECT_EQ(f.channel.leftVolume(), 256 + (130 - 256) * 1 / 11);
    // Step 1 on the right: 256 / 11 = 23, giving 233.
    EXPECT_EQ(f.channel.rightVolume(), 256 - 256 / 11);
    for (int step = 2; step <= 11; ++step)
        f.channel.onTimer(f.timers.last);
    EXPECT_EQ(f.channel.leftVolume(), 130);
    EXPECT_EQ(f.channel.rightVolume(), 0);
    // After the eleventh step both sides sit exactly on their targets and the fade timer is
    // killed.
    EXPECT_TRUE(f.timers.periods.empty());

    f.channel.fadeTo(256, 256, 0); // completes at the first tick
    f.channel.onTimer(f.timers.last);
    EXPECT_EQ(f.channel.leftVolume(), 256);
    EXPECT_TRUE(f.timers.periods.empty());
    f.channel.waitDone();
}

TEST(WaveChannel, StopNotifiesOnceAndMissingFilesNeverPlay) {
    ChannelFixture f(constantFile("stop.wav", 2, 1, 1));
    Recorder recorder;
    f.channel.setLevelNotify(&recorder, 0);
    f.channel.setEndNotify(&recorder, 77);
    f.channel.prepare();
    f.channel.stop(1);
    f.channel.stop(1);
    // The second stop adds nothing. No level token appears because no block was mixed.
    EXPECT_EQ(recorder.events, "stop1end77");
    ChannelFixture missing(scratch("no-such-file.wav"));
    // prepare returns 0 when the file cannot be opened.
    EXPECT_EQ(missing.channel.prepare(), 0);
}

TEST(WaveChannel, EchoAddsTheDelayedSignalAtHalvedLevels) {
    // Each echo further back has half the level, halved towards zero: a
    // negative level of -129 gives -64, not -65.
    for (int level : {128, -129}) {
        // Flag 0x1 with a delay of 0 and one echo: the block is added once at the echo level, and
        // the echo one block back at half that level.
        FCWaveChannel::Effects effects;
        effects.flags = 0x1;
        effects.echoDelay = 0;
        effects.echoLevel = level;
        effects.echoCount = 1;
        ChannelFixture f(constantFile("echo.wav", 2, 1000, -1000), 0, 0, 20, &effects);
        f.channel.prepare();
        f.mix();
        // Delay 0 at the level, then one block back at half of it (silence before the start).
        EXPECT_EQ(f.buffer[0], 1000 + (level * 1000 >> 8)) << level;
        f.mix();
        // Level 128: the first block is 1000 + 500 = 1500, and the second adds 64 × 1000 >> 8 =
        // 250, giving 1750. Level -129: -129 × 1000 >> 8 floors to -504, and -129 / 2 is -64,
        // which gives -250.
        EXPECT_EQ(f.buffer[0], 1000 + (level * 1000 >> 8) + (level / 2 * 1000 >> 8)) << level;
        EXPECT_EQ(f.buffer[1], -1000 + (level * -1000 >> 8) + (level / 2 * -1000 >> 8)) << level;
    }
}

TEST(WaveChannel, EffectBitsWithoutAnEffectLeaveTheSoundAsItIs) {
    // These flag bits are set with no Effects given, and both blocks must still mix unchanged.
    ChannelFixture f(constantFile("plain.wav", 2, 1000, -1000), 0x0200 | 0x8000);
    f.channel.prepare();
    for (int block = 0; block < 2; ++block) {
        ASSERT_EQ(f.mix(), FCWaveChannel::Mixed);
        EXPECT_EQ(f.buffer[0], 1000);
        EXPECT_EQ(f.buffer[1], -1000);
    }
    EXPECT_EQ(f.mix(), FCWaveChannel::NoMoreData);
}

namespace {

// One block of a sine at `hz`, sampled at 44.1 kHz, with the same value on both sides.
std::vector<std::int16_t> tone(double hz, double amplitude) {
    std::vector<std::int16_t> block(WaveBlock::samples);
    for (int i = 0; i < WaveBlock::frames; ++i)
        block[2 * i] = block[2 * i + 1] =
            std::int16_t(amplitude * std::sin(2 * std::numbers::pi * hz * i / 44100));
    return block;
}

// Root mean square over every sample of both channels.
double rms(const std::vector<std::int16_t>& block) {
    double sum = 0;
    for (std::int16_t s : block)
        sum += double(s) * s;
    return std::sqrt(sum / block.size());
}

// Runs one interleaved stereo block through UxFFT forward and back. The tests below show this
// round trip keeps low tones and removes high ones, and that its output is clamped to the 16-bit
// range.
std::vector<std::int16_t> filtered(std::vector<std::int16_t> block) {
    UxFFT fft;
    fft.setSize(WaveBlock::frames);
    fft.load(block.data(), 2, WaveBlock::frames);
    fft.forward();
    fft.inverse();
    fft.store(block.data());
    return block;
}

} // namespace

TEST(SpectralFilter, KeepsLowTonesRemovesHighOnesAndClamps) {
    std::vector<std::int16_t> silence(WaveBlock::samples);
    EXPECT_EQ(filtered(silence), silence);
    std::vector<std::int16_t> low = tone(1000, 10000);
    // A 1 kHz tone must keep its level within 5%.
    EXPECT_NEAR(rms(filtered(low)), rms(low), rms(low) * 0.05);
    // A 15 kHz tone must fall below 5% of the 1 kHz tone's level.
    EXPECT_LT(rms(filtered(tone(15000, 10000))), rms(low) * 0.05);
    // A full-scale square wave overshoots once its harmonics are cut.
    std::vector<std::int16_t> square(WaveBlock::samples);
    for (int i = 0; i < WaveBlock::samples; ++i)
        square[std::size_t(i)] = (i / 2 / 20) % 2 ? 32767 : -32768;
    std::vector<std::int16_t> out = filtered(square);
    // Cutting the harmonics overshoots past full scale, so the output must be clamped to exactly
    // 32767 and -32768.
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32768);
}

TEST(SpectralFilter, TransformRoundTripsWithItsLayout) {
    UxFFT fft;
    fft.setSize(8);
    std::int16_t x[8] = {3, -1, 4, 1, -5, 9, 2, -6};
    fft.load(x, 1, 8);
    fft.forward();
    std::vector<double>& a = fft.leftSide();
    // After forward on 8 points, a[0] holds the sum, a[1] the alternating sum (the top frequency),
    // and a[2], a[3] the cosine and sine sums for frequency 1. Here 3 - 1 + 4 + 1 - 5 + 9 + 2 - 6
    // = 7.
    EXPECT_NEAR(a[0], 7, 1e-9);                             // sum
    EXPECT_NEAR(a[1], 3 + 1 + 4 - 1 - 5 - 9 + 2 + 6, 1e-9); // alternating sum
    double cos1 = 0, sin1 = 0;
    for (int j = 0; j < 8; ++j) {
        cos1 += x[j] * std::cos(2 * std::numbers::pi * j / 8);
        sin1 += x[j] * std::sin(2 * std::numbers::pi * j / 8);
    }
    EXPECT_NEAR(a[2], cos1, 1e-9);
    EXPECT_NEAR(a[3], sin1, 1e-9);
    fft.inverse();
    std::int16_t back[8];
    fft.store(back);
    // Results are rounded back to 16-bit integers, so a round trip may be off by 1.
    for (int j = 0; j < 8; ++j)
        EXPECT_NEAR(back[j], x[j], 1);
}
