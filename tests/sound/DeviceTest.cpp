/*
 * Drives FCWaveDevice against a manual clock to check mixing, saturation, end notifications,
 * restarts, stops, muting, fades and the silent fallback when output is missing or fails. The
 * fixture installs a ManualClock before it opens the device and uninstalls it after the device is
 * destroyed. Each playBuffer call moves the clock forward by one block's duration, waits for the
 * device to hand back a filled capture record, and keeps that record's first sample. The test
 * sounds are constant-valued stereo WAV files, so a buffer's first sample shows what was mixed
 * into it. For the fallback cases, LUMIVEX_AUDIO is set only while the device opens.
 */
#include "platform/text/CodePage.h"
#include "platform/system/ManualClock.h"
#include "platform/dialogs/headless/HeadlessDialogs.h"
#include "sound/FCWaveDevice.h"
#include "tests/sound/SoundFixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace soundtest;

namespace {

// Writes a 44.1 kHz 16-bit stereo WAV of whole decoder blocks with every sample equal to `value`;
// for example, 3 blocks give 3 * WaveBlock::samples samples.
std::string constantFile(const std::string& name, int blocks, std::int16_t value) {
    std::vector<std::int16_t> samples(std::size_t(blocks) * WaveBlock::samples, value);
    std::string path = scratch(name);
    writeFile(path, makeWave(2, 44100, 16, littleEndian(samples)));
    return path;
}

class EndRecorder : public FCWaveNotify {
public:
    // Adds the notification parameter instead of counting calls, so that tests using parameters 1
    // and 10 can tell which channels ended.
    void finished(std::uint32_t param) override { ends += int(param); }
    std::atomic<int> ends{0};
};

// A device on a clock that the test moves one output buffer at a time, so
// that every buffer the device fills is captured.
class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() {
        platform::Clock::install(&clock);
        open();
    }
    void open() {
        // Destroys any previous device before building the new one, so two devices never exist at
        // once.
        device.reset();
        device = std::make_unique<FCWaveDevice>(910, 943, 944);
        // Only one record is lent, so the device captures one buffer at a time, and each
        // playBuffer returns the record after reading it.
        device->giveCaptureRecord(std::make_unique<FCWaveRecData>());
        device->setCapturing(true);
    }
    ~DeviceTest() override {
        // Destroys the device while the manual clock is still installed, the reverse of the
        // constructor's order.
        device.reset();
        platform::Clock::install(nullptr);
    }
    void play(int channel, const std::string& file) {
        FCWaveChannel::OpenRequest request;
        request.file = enginePath(file);
        device->play(channel, request);
    }
    // Lets the next queued buffer finish playing and keeps the first sample
    // of the buffer the device fills in its place.
    void playBuffer() {
        ++played;
        // The time is played * frames / 44100 seconds in whole milliseconds; computing from the
        // count each time, with the multiplication first, keeps the truncation from adding up over
        // many buffers.
        clock.set(std::uint64_t(played) * WaveBlock::frames * 1000 / 44100);
        // Polls up to 20,000 times at 100 µs, about two seconds, before reporting that no buffer
        // came.
        for (int i = 0; i < 20000; ++i) {
            if (auto record = device->takeCaptureRecord()) {
                firsts.push_back(record->samples[0]);
                // Handing the record back lets the device capture the next buffer.
                device->giveCaptureRecord(std::move(record));
                return;
            }
            usleep(100);
        }
        ADD_FAILURE() << "no buffer was filled";
    }
    void playUntilSilent() {
        // Bounded at 1,000 buffers, so a channel that never stops cannot hang the test.
        for (int i = 0; i < 1000 && anyPlaying(); ++i)
            playBuffer();
    }
    bool anyPlaying() {
        for (int c = 0; c < FCWaveDevice::channelCount; ++c)
            if (device->isPlaying(c))
                return true;
        return false;
    }
    platform::ManualClock clock{0, false};
    long played = 0;
    std::unique_ptr<FCWaveDevice> device;
    std::vector<std::int16_t> firsts;
};

} // namespace

TEST_F(DeviceTest, LoudChannelsSaturateAndOneChannelPassesUnchanged) {
    // The default device is the wave mapper.
    EXPECT_EQ(device->device(), FCWaveDevice::waveMapper);
    std::string loud = constantFile("loud.wav", 3, 20000);
    std::string odd = constantFile("odd.wav", 3, -12345);
    // All three channels are loaded before any starts, so they mix from the same buffer and each
    // of their three blocks saturates.
    for (int c = 0; c < 3; ++c)
        play(c, loud);
    for (int c = 0; c < 3; ++c)
        device->start(c, false);
    playUntilSilent();
    play(5, odd);
    device->start(5, false);
    playUntilSilent();
    // Three times 20,000 saturates instead of wrapping; one channel passes unchanged.
    EXPECT_EQ(std::count(firsts.begin(), firsts.end(), 32767), 3);
    // Channel 5 plays after the others have finished, so its three blocks appear on their own.
    EXPECT_EQ(std::count(firsts.begin(), firsts.end(), -12345), 3);
}

TEST_F(DeviceTest, EndsRestartsAndStops) {
    EndRecorder recorder;
    std::string file = constantFile("short.wav", 2, 1000);
    play(0, file);
    device->channel(0)->setEndNotify(&recorder, 1);
    device->start(0, false);
    device->start(0, false); // already playing: mixed once
    device->start(64, false);
    playUntilSilent();
    EXPECT_EQ(recorder.ends, 1);
    // Two blocks at 1,000 and none at 2,000 show that the second start did not add a second copy
    // of the sound.
    EXPECT_EQ(std::count(firsts.begin(), firsts.end(), 1000), 2);
    EXPECT_EQ(std::count(firsts.begin(), firsts.end(), 2000), 0);

    std::string longFile = constantFile("long.wav", 200, 5);
    for (int c = 1; c <= 2; ++c) {
        play(c, longFile);
        device->channel(c)->setEndNotify(&recorder, 10);
        device->start(c, false);
    }
    // Stopping with -1 stops both playing channels, and each still reports its end: 1 + 10 + 10 =
    // 21.
    device->stop(-1);
    EXPECT_FALSE(anyPlaying());
    EXPECT_EQ(recorder.ends, 21);
}

TEST_F(DeviceTest, AChannelOpenedAgainWhilePlayingIsMixedOnce) {
    std::string file = constantFile("again.wav", 200, 1000);
    play(5, file);
    device->start(5, false);
    for (int i = 0; i < 3; ++i)
        playBuffer();
    play(5, file); // still in the playing list
    device->start(5, false);
    // Drops what was captured before the reopen, so only the buffers after it are counted.
    firsts.clear();
    for (int i = 0; i < 12; ++i)
        playBuffer();
    device->stop(5);
    // A sample of 2,000 would mean the reopened channel was mixed twice into one buffer.
    EXPECT_EQ(std::count(firsts.begin(), firsts.end(), 2000), 0);
    EXPECT_GT(std::count(firsts.begin(), firsts.end(), 1000), 0);
}

TEST_F(DeviceTest, MutedOutputIsSilenceButTheSoundStillPlaysThrough) {
    EndRecorder recorder;
    play(3, constantFile("muted.wav", 2, 777));
    device->channel(3)->setEndNotify(&recorder, 1);
    device->setMuted(true);
    device->start(3, false);
    playUntilSilent();
    EXPECT_EQ(recorder.ends, 1);
    // Muted buffers never hold the sound's samples, yet the end notification still arrives.
    EXPECT_EQ(std::count(firsts.begin(), firsts.end(), 777), 0);
}

TEST_F(DeviceTest, FadeOnAChannelThatIsNotPlayingCompletes) {
    play(7, constantFile("idle.wav", 1, 1));
    device->fade(7, 128, 128, 300); // four steps of 100 ms
    // The channel is never started, so the fade has to advance as the clock moves; the loop ends
    // once the left volume reaches 130, or after 100 buffers.
    for (int i = 0; i < 100 && device->channel(7)->leftVolume() != 130; ++i)
        playBuffer();
    device->channel(7)->waitDone();
    EXPECT_EQ(device->channel(7)->leftVolume(), 130);
}

TEST_F(DeviceTest, WithoutWorkingOutputTheGameGoesOnSilentlyInTime) {
    struct Case {
        const char* machine; // LUMIVEX_AUDIO
        const char* caption;
        const char* text;
    };
    // Each case pairs a value of LUMIVEX_AUDIO with the caption and text of the single message box
    // expected when the device opens.
    const Case cases[] = {
        {"none", "FCWaveDevice::getDeviceCpas()",
         "このＰＣで利用可能な音声再生デバイスを見つけられませんでした。\n"
         "音の再生なしで処理を続行します。"},
        {"failing", "FCWaveDevice - output",
         "音声の出力に失敗しました。\n音の再生なしで処理を続行します。"},
    };
    std::string file = constantFile("unheard.wav", 2, 1000);
    for (const Case& c : cases) {
        platform::HeadlessDialogs::instance().clearTranscript();
        ::setenv("LUMIVEX_AUDIO", c.machine, 1);
        // The variable is set only around open(), so later cases and tests start without it.
        open();
        ::unsetenv("LUMIVEX_AUDIO");
        EXPECT_EQ(device->device(), FCWaveDevice::noSound) << c.machine;
        const auto boxes = platform::HeadlessDialogs::instance().transcript();
        ASSERT_EQ(boxes.size(), 1u) << c.machine;
        // The expected caption and text are converted from code page 932 before they are compared.
        EXPECT_EQ(boxes[0].caption, platform::toUtf8(c.caption, 932));
        EXPECT_EQ(boxes[0].text, platform::toUtf8(c.text, 932));

        // The buffers still pass at the pace of the clock and the sound
        // still ends with its notification.
        EndRecorder recorder;
        play(0, file);
        device->channel(0)->setEndNotify(&recorder, 1);
        device->start(0, false);
        // Drops the buffers captured in the previous case.
        firsts.clear();
        playUntilSilent();
        EXPECT_EQ(recorder.ends, 1) << c.machine;
        EXPECT_EQ(std::count(firsts.begin(), firsts.end(), 1000), 2) << c.machine;
    }
}
