#include "platform/audio/MidiOutput.h"
#include "platform/system/ManualClock.h"
#include "sound/FCWaveDevice.h"
#include "sound/midi/FCMidi.h"
#include "tests/sound/SoundFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace soundtest;

namespace {

// An organ (quick to fall silent) at 120 bpm, 480 ticks per quarter (0.96
// ticks per millisecond): a note from 0 to 400 ms, a rest, and a note
// from 1,400 to 1,800 ms.
std::string organTune() {
    std::vector<std::uint8_t> body = {0x00, 0xC0, 0x10, 0x00, 0x90, 0x3C, 0x64, 0x83, 0x00,
                                      0x80, 0x3C, 0x00, 0x87, 0x40, 0x90, 0x43, 0x64, 0x83,
                                      0x00, 0x80, 0x43, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    std::vector<std::uint8_t> file = {
        'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, std::uint8_t(body.size())};
    file.insert(file.end(), body.begin(), body.end());
    std::string path = scratch("organ.mid");
    writeFile(path, file);
    return enginePath(path);
}

constexpr double bufferMs = WaveBlock::frames * 1000.0 / 44100;

// The MIDI sequencer with its default output, which headless is FluidSynth
// rendering into the wave device; the clock moves one output buffer at a
// time, and the loudest sample of every buffer filled after the start is
// kept, in order.
class MidiMixTest : public ::testing::Test {
protected:
    MidiMixTest() {
        platform::Clock::install(&clock);
        device = std::make_unique<FCWaveDevice>(910, 943, 944);
        // Records enough that no buffer filled goes uncaptured.
        for (int i = 0; i < FCWaveDevice::bufferCount; ++i)
            device->giveCaptureRecord(std::make_unique<FCWaveRecData>());
        device->setCapturing(true);
    }
    ~MidiMixTest() override {
        midi.reset();
        device.reset();
        platform::Clock::install(nullptr);
    }
    void playTune() {
        midi = std::make_unique<FCMidi>();
        midi->setFileName(organTune());
        midi->play();
        for (int buffer = 0; buffer < int(2000 / bufferMs); ++buffer)
            playBuffer();
        midi->stop();
    }
    void playBuffer() {
        ++played;
        clock.set(std::uint64_t(double(played) * bufferMs));
        for (int i = 0; i < 20000 && long(peaks.size()) < played; ++i) {
            while (auto record = device->takeCaptureRecord()) {
                int peak = 0;
                for (std::int16_t s : record->samples)
                    peak = std::max(peak, std::abs(int(s)));
                peaks.push_back(peak);
                device->giveCaptureRecord(std::move(record));
            }
            usleep(100);
        }
        if (long(peaks.size()) < played)
            ADD_FAILURE() << "no buffer was filled";
    }
    // The loudest peak of the buffers filled from `fromMs` to `toMs`.
    int loudest(double fromMs, double toMs) const {
        return *std::max_element(peaks.begin() + long(fromMs / bufferMs),
                                 peaks.begin() + long(toMs / bufferMs));
    }
    platform::ManualClock clock{0, false};
    long played = 0;
    std::unique_ptr<FCWaveDevice> device;
    std::unique_ptr<FCMidi> midi;
    std::vector<int> peaks;
};

} // namespace

TEST_F(MidiMixTest, MusicSoundsInTheWaveOutputAtItsTimes) {
    if (platform::generalMidiSoundFont().empty())
        GTEST_SKIP() << "no General MIDI SoundFont";
    playTune();
    // The tick that sends a message and the buffer that renders it run on
    // threads of their own: a buffer's worth of margin around each change,
    // and the organ's short release after the first note.
    int first = loudest(100, 350), second = loudest(1500, 1750);
    EXPECT_GT(first, 1000);
    EXPECT_GT(second, 1000);
    EXPECT_LT(loudest(800, 1300), std::min(first, second) / 20);
}

TEST_F(MidiMixTest, MutedMusicIsSilent) {
    if (platform::generalMidiSoundFont().empty())
        GTEST_SKIP() << "no General MIDI SoundFont";
    device->setMuted(true);
    playTune();
    EXPECT_EQ(*std::max_element(peaks.begin(), peaks.end()), 0);
}
