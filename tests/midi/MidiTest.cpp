#include "platform/audio/MidiRecorder.h"
#include "platform/dialogs/headless/HeadlessDialogs.h"
#include "platform/files/Path.h"
#include "platform/system/ManualClock.h"
#include "sound/midi/FCMidi.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A Standard MIDI File of one or more tracks, each given as its event bytes.
Bytes smf(const std::vector<Bytes>& tracks, int division = 480) {
    Bytes file = {'M',
                  'T',
                  'h',
                  'd',
                  0,
                  0,
                  0,
                  6,
                  0,
                  1,
                  0,
                  std::uint8_t(tracks.size()),
                  std::uint8_t(division >> 8),
                  std::uint8_t(division)};
    for (const Bytes& track : tracks) {
        Bytes body = track;
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k', 0, 0, std::uint8_t(body.size() >> 8),
                                 std::uint8_t(body.size())});
        file.insert(file.end(), body.begin(), body.end());
    }
    return file;
}

Bytes readFixture(const std::string& name) {
    std::ifstream in(std::string(LUMIVEX_TEST_DATA) + "/sound/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string writeTemp(const std::string& name, const Bytes& bytes) {
    auto path = std::filesystem::temp_directory_path() /
                ("lumivex-midi-" + std::to_string(getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

struct Heard {
    std::uint64_t time;
    Bytes bytes;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h) {
    out << h.time << ":";
    for (std::uint8_t b : h.bytes)
        out << " " << std::hex << int(b) << std::dec;
    return out;
}

// The sequencer on a clock that its timer moves: ticks come as fast as they run.
class MidiTest : public ::testing::Test {
protected:
    MidiTest() { platform::Clock::install(&clock); }
    ~MidiTest() override {
        midi.reset();
        platform::Clock::install(nullptr);
    }
    void make() {
        log = std::make_shared<platform::MidiLog>();
        midi = std::make_unique<FCMidi>(
            [this] { return std::make_unique<platform::MidiRecorder>(log); });
    }
    // Plays the file to its end and returns what was sent.
    std::vector<Heard> playToEnd(const Bytes& file, int mode = 0, int ms = 0) {
        start(file, mode, ms);
        waitUntil([this] { return !midi->isPlaying(); });
        return heard();
    }
    void start(const Bytes& file, int mode = 0, int ms = 0) {
        if (!midi)
            make();
        midi->setFileName(platform::toWindowsPath(writeTemp("song.mid", file)));
        midi->play(mode, ms);
    }
    template <class Predicate> void waitUntil(Predicate done) {
        for (int i = 0; i < 20000 && !done(); ++i)
            usleep(200);
    }
    std::vector<Heard> heard() {
        std::vector<Heard> out;
        for (const platform::MidiEvent& e : log->events())
            out.push_back({e.time, e.bytes});
        return out;
    }
    std::vector<Heard> heardWithStatus(std::uint8_t status) {
        std::vector<Heard> out;
        for (const Heard& h : heard())
            if (h.bytes[0] == status)
                out.push_back(h);
        return out;
    }
    platform::ManualClock clock{0, true};
    std::shared_ptr<platform::MidiLog> log;
    std::unique_ptr<FCMidi> midi;
};

} // namespace

TEST_F(MidiTest, EventTimesFollowTheDefaultTempo) {
    // 480 ticks per quarter at 120 bpm: tick 480 is due at 500 ms, heard at
    // the first 16 ms tick after it.
    std::vector<Heard> events =
        playToEnd(smf({{0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x40}}));
    EXPECT_EQ(events, (std::vector<Heard>{{16, {0x90, 0x3C, 0x64}}, {512, {0x80, 0x3C, 0x40}}}));
}

TEST_F(MidiTest, TempoInMicrosecondsBecomesWholeBeatsPerMinute) {
    // A tempo set at 16 ms (tick 15); tick 4800 is due when
    // 15 + (t - 16) * bpm * 480 / 60000 >= 4800. 468,750 us is 128 bpm: t = 4704;
    // 700,000 us is 85.7, kept as 85: t = 7056 (86 would give 6976).
    struct Case {
        std::uint8_t micros[3];
        std::uint64_t heardAt;
    };
    for (Case c : {Case{{0x07, 0x27, 0x0E}, 4704}, Case{{0x0A, 0xAE, 0x60}, 7056}}) {
        midi.reset();
        std::vector<Heard> events =
            playToEnd(smf({{0x00, 0xFF, 0x51, 0x03, c.micros[0], c.micros[1], c.micros[2], 0xA5,
                            0x40, 0x90, 0x3C, 0x64}}));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), (Heard{c.heardAt, {0x90, 0x3C, 0x64}}));
    }
}

TEST_F(MidiTest, EventTimesFollowATempoMap) {
    // At 16 ms (tick 15) the tempo becomes 60 bpm: tick 480 is due when
    // 15 + (t - 16) * 0.48 >= 480, first at t = 992. There the tempo goes
    // back to 120 bpm: tick 960 when 483 + (t - 992) * 0.96 >= 960, at 1504.
    std::vector<Heard> events =
        playToEnd(smf({{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x83, 0x60, 0x90, 0x3C, 0x64,
                        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0x90, 0x3C, 0x00}}));
    EXPECT_EQ(events, (std::vector<Heard>{{992, {0x90, 0x3C, 0x64}}, {1504, {0x90, 0x3C, 0x00}}}));
}

TEST_F(MidiTest, AFileWrittenByAnotherProgramKeepsItsTimes) {
    // abc2midi's file: 480 ticks per quarter; its tempo of 120 bpm at tick 0
    // is set at 16 ms with the clock at tick 15, so tick k is due when
    // 15 + (t - 16) * 0.96 >= k. A program change and a quarter note every
    // 480 ticks from tick 1; at tick 1921, heard at 2,016 ms (tick 1935),
    // 60 bpm and two half notes: tick 2880 is due when
    // 1935 + (t - 2016) * 0.48 >= 2880.
    std::vector<Heard> events = playToEnd(readFixture("abc2midi.mid"));
    EXPECT_EQ(events, (std::vector<Heard>{{16, {0xC0, 0x13}},
                                          {16, {0x90, 0x3C, 0x69}},
                                          {512, {0x80, 0x3C, 0x00}},
                                          {512, {0x90, 0x40, 0x50}},
                                          {1008, {0x80, 0x40, 0x00}},
                                          {1008, {0x90, 0x43, 0x5F}},
                                          {1504, {0x80, 0x43, 0x00}},
                                          {1504, {0x90, 0x48, 0x50}},
                                          {2016, {0x80, 0x48, 0x00}},
                                          {2016, {0x90, 0x43, 0x69}},
                                          {4000, {0x80, 0x43, 0x00}},
                                          {4000, {0x90, 0x3C, 0x5F}},
                                          {6000, {0x80, 0x3C, 0x00}}}));
}

TEST_F(MidiTest, ControllerSevenIsScaledByMasterVolume) {
    struct Case {
        int master;
        std::uint8_t sent;
    } cases[] = {{50, 50}, {100, 100}, {200, 127}};
    for (const Case& c : cases) {
        make();
        midi->setMasterVolume(c.master);
        std::vector<Heard> events = playToEnd(smf({{0x00, 0xB0, 0x07, 100}}));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].bytes, (Bytes{0xB0, 0x07, c.sent})) << c.master;
    }
}

TEST_F(MidiTest, FadeInStepsEveryEightyMilliseconds) {
    start(smf({{0x00, 0x90, 0x3C, 0x64, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x3C, 0x00}}),
          FCMidi::fadeInMode, 1000);
    // Every step resends controller 7 on all channels; channel 0 shows the level.
    waitUntil([this] { return heardWithStatus(0xB0).size() >= 13; });
    midi->stop();
    std::vector<Heard> volumes = heardWithStatus(0xB0);
    ASSERT_GE(volumes.size(), 13u);
    for (int step = 1; step <= 13; ++step) {
        const Heard& h = volumes[std::size_t(step - 1)];
        EXPECT_EQ(h.time, std::uint64_t(80 * step));
        EXPECT_EQ(h.bytes[2], std::min(8 * step, 100)) << step;
    }
}

TEST_F(MidiTest, FadeOutEndsPlaybackAndAPlainStopCutsItShort) {
    // Time moves only when the test says so.
    platform::ManualClock held(0, false);
    platform::Clock::install(&held);
    Bytes endless = smf({{0x00, 0x90, 0x3C, 0x64, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x3C, 0x00}});
    start(endless);
    midi->stop(FCMidi::fadeOutMode, 1000);
    EXPECT_TRUE(midi->isPlaying());
    for (int i = 0; i < 2000 && midi->isPlaying(); ++i) {
        held.advance(16);
        usleep(500);
    }
    std::vector<Heard> volumes = heardWithStatus(0xB0);
    ASSERT_EQ(volumes.size(), 13u); // 92, 84, ... 4, then 0
    EXPECT_EQ(volumes.front().bytes[2], 92);
    EXPECT_EQ(volumes.back().bytes[2], 0);
    EXPECT_EQ(heard().back().bytes, (Bytes{0x90, 0x3C, 0x00}));

    make();
    start(endless);
    midi->stop(FCMidi::fadeOutMode, 1000);
    EXPECT_TRUE(midi->isPlaying());
    midi->stop();
    EXPECT_FALSE(midi->isPlaying());
    midi.reset();
}

TEST_F(MidiTest, StopSilencesSoundingNotes) {
    start(smf({{0x00, 0x91, 0x40, 0x50, 0xFF, 0xFF, 0xFF, 0x7F, 0x81, 0x40, 0x00}}));
    waitUntil([this] { return !heard().empty(); });
    midi->stop();
    std::vector<Heard> events = heard();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].bytes, (Bytes{0x91, 0x40, 0x00}));
    EXPECT_FALSE(midi->isPlaying());
}

TEST_F(MidiTest, LoopsReturnToTheSnapshotAndResendOnlySetState) {
    // Note A from tick 0, note B from tick 480 (500 ms) to 960.
    Bytes song = smf({{0x00, 0xC2, 0x05, 0x00, 0xD2, 0x40, 0x00, 0x92, 0x3C, 0x64, 0x83, 0x60,
                       0x82, 0x3C, 0x00, 0x00, 0x92, 0x3E, 0x64, 0x83, 0x60, 0x82, 0x3E, 0x00}});
    const Bytes noteA = {0x92, 0x3C, 0x64}, noteB = {0x92, 0x3E, 0x64};
    auto count = [this](const Bytes& bytes) {
        std::vector<Heard> all = heard();
        return std::count_if(all.begin(), all.end(),
                             [&](const Heard& h) { return h.bytes == bytes; });
    };
    struct Case {
        std::uint32_t loopPoint;
        bool restarts; // no snapshot is ever taken: the piece starts over
    } cases[] = {{300, false}, {100000, true}};
    for (const Case& c : cases) {
        make();
        midi->setLoop(true);
        midi->setLoopPointTime(c.loopPoint);
        start(song);
        waitUntil([&] { return count(noteB) >= 3; });
        midi->stop();
        EXPECT_GE(count(noteB), 3) << c.loopPoint;
        // Back at the snapshot (300 ms), note A has already started.
        if (c.restarts)
            EXPECT_GE(count(noteA), count(noteB) - 1) << c.loopPoint;
        else
            EXPECT_EQ(count(noteA), 1) << c.loopPoint;
        for (const Heard& h : heard())
            EXPECT_LT(h.bytes[0], 0xF0) << h;
        // The program change and the channel pressure were both resent with
        // the channel state: neither took the place of the other.
        EXPECT_GE(heardWithStatus(0xC2).size(), 2u);
        EXPECT_GE(heardWithStatus(0xD2).size(), 2u);
    }
}

TEST_F(MidiTest, SystemAndMetaStatusBytesBecomeTheRunningStatus) {
    struct Case {
        Bytes track;
        std::vector<Bytes> heard;
    } cases[] = {
        // After a marker, "2F 00" is a meta event: the end of the track.
        {{0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x06, 0x00, 0x00, 0x2F, 0x00, 0x00, 0x90, 0x3E, 0x64},
         {{0x90, 0x3C, 0x64}, {0x90, 0x3C, 0x00}}},
        // After a system exclusive message, "02 11 22" is another one.
        {{0x00, 0xF0, 0x01, 0x7F, 0x00, 0x02, 0x11, 0x22}, {{0xF0, 0x7F}, {0xF0, 0x11, 0x22}}},
        // After an escaped sequence, "01 7E" is another one.
        {{0x00, 0xF7, 0x02, 0xF0, 0x7E, 0x00, 0x01, 0x7E}, {{0xF0, 0x7E}, {0x7E}}},
    };
    for (const Case& c : cases) {
        make();
        std::vector<Bytes> bytes;
        for (const Heard& h : playToEnd(smf({c.track})))
            bytes.push_back(h.bytes);
        EXPECT_EQ(bytes, c.heard) << int(c.track[1]);
    }
}

TEST_F(MidiTest, NotesLeftSoundingAtTheEndAreSilencedOnTheTickAfterIt) {
    // The track ends at tick 480, reached at 512 ms; the tick at 528 finds
    // every track ended, however long the stop then takes.
    std::vector<Heard> events =
        playToEnd(smf({{0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0xFF, 0x06, 0x00}}));
    EXPECT_EQ(events, (std::vector<Heard>{{16, {0x90, 0x3C, 0x64}}, {528, {0x90, 0x3C, 0x00}}}));
}

TEST_F(MidiTest, ACallersTimeOfMinusOneIsAnsweredAsNoTime) {
    // -1 also marks the requests the sequencer makes of itself, which are
    // not answered; a caller's requests always are.
    Bytes endless = smf({{0x00, 0x90, 0x3C, 0x64, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x3C, 0x00}});
    for (int mode : {0, FCMidi::fadeInMode}) {
        make();
        start(endless, mode, -1);
        EXPECT_TRUE(midi->isPlaying()) << mode;
        midi->stop(mode == 0 ? 0 : FCMidi::fadeOutMode, -1);
        EXPECT_FALSE(midi->isPlaying()) << mode;
    }
}

TEST_F(MidiTest, BadFilesPlayNothingAndLeaveTheSequencerUsable) {
    Bytes truncated = smf({{0x00, 0x90, 0x3C}});
    Bytes hugeLength = smf({{0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0x01}});
    Bytes highData = smf({{0x00, 0x90, 0xBC, 0xE4}});
    Bytes zeroTempo = smf({{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00, 0x00, 0x90, 0x3C, 0x64}});
    Bytes zeroDivision = smf({{0x00, 0x90, 0x3C, 0x64}}, 0);
    Bytes longSysex = {0x00, 0xF0, 0xA8, 0x00}; // 5,120 bytes, more than a 4,096-byte buffer
    longSysex.resize(4 + 5119, 0x11);
    longSysex.push_back(0xF7);
    for (const Bytes& file : {Bytes{'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'}, truncated, hugeLength,
                              highData, zeroTempo, zeroDivision, smf({longSysex})}) {
        make();
        playToEnd(file);
        EXPECT_FALSE(midi->isPlaying());
    }
    make();
    // Data bytes above 127 lose their top bit; the note is silenced at the end.
    std::vector<Heard> high = playToEnd(highData);
    ASSERT_EQ(high.size(), 2u);
    EXPECT_EQ(high[0], (Heard{16, {0x90, 0x3C, 0x64}}));
    EXPECT_EQ(high[1].bytes, (Bytes{0x90, 0x3C, 0x00}));
    make();
    std::vector<Heard> sysex = playToEnd(smf({longSysex}));
    ASSERT_EQ(sysex.size(), 1u);
    EXPECT_EQ(sysex[0].bytes.size(), 5121u);
    make();
    playToEnd(Bytes{'b', 'a', 'd'});
    EXPECT_EQ(playToEnd(smf({{0x00, 0x90, 0x3C, 0x64, 0x00, 0x80, 0x3C, 0x00}})).size(), 2u);
}

TEST_F(MidiTest, AFileThatCannotBeReadIsReportedAndTheNextOnePlays) {
    platform::HeadlessDialogs::instance().clearTranscript();
    make();
    midi->setFileName("no-such-folder\\no-such-song.mid");
    midi->play();
    waitUntil([this] { return !midi->isPlaying(); });
    const auto boxes = platform::HeadlessDialogs::instance().transcript();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("no-such-song.mid"), std::string::npos);
    EXPECT_EQ(playToEnd(smf({{0x00, 0x90, 0x3C, 0x64, 0x00, 0x80, 0x3C, 0x00}})).size(), 2u);
}
