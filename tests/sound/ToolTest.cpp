/*
 * Runs the sound command-line tool as a separate process and checks its work: decoded and played
 * WAV output, MIDI event listings and rendering, and a non-zero exit for bad arguments or input.
 * run() returns the exit status and output() captures standard output, and both discard stderr.
 * Every WAV the tool writes is read back with UxRiffWave and must be 44.1 kHz stereo.
 */
#include "sound/decoder/UxRiffWave.h"
#include "tests/sound/SoundFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

using namespace soundtest;

namespace {

int run(const std::string& arguments) {
    std::string command = std::string(LUMIVEX_SOUND_TOOL) + " " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    // A process ended by a signal gives -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::int16_t> samplesOf(const std::string& path) {
    std::vector<std::uint8_t> bytes = readFile(path);
    UxRiffWave wave(bytes);
    EXPECT_EQ(wave.sampleRate(), 44100);
    EXPECT_EQ(wave.channels(), 2);
    // Two bytes per 16-bit sample.
    std::vector<std::int16_t> samples(wave.data().size() / 2);
    std::memcpy(samples.data(), wave.data().data(), samples.size() * 2);
    return samples;
}

} // namespace

TEST(SoundTool, DecodeWritesTheDecoderBlocks) {
    std::string out = scratch("decoded.wav");
    ASSERT_EQ(run("decode " + fixture("pcm-11k-u8-mono.wav") + " " + out), 0);
    std::vector<std::int16_t> samples = samplesOf(out);
    EXPECT_EQ(samples.size(), 3u * WaveBlock::samples); // 1,103 bytes, 4 frames each
    EXPECT_EQ(samples[0], samples[6]);                  // one source byte, four frames
}

TEST(SoundTool, PlayMixesThroughTheDevice) {
    std::string out = scratch("played.wav");
    ASSERT_EQ(run("play " + fixture("pcm-11k-u8-mono.wav") + " " + out + " --volume 128,0"), 0);
    std::vector<std::int16_t> played = samplesOf(out);
    ASSERT_EQ(played.size(), 3u * WaveBlock::samples);
    std::string decoded = scratch("reference.wav");
    ASSERT_EQ(run("decode " + fixture("pcm-11k-u8-mono.wav") + " " + decoded), 0);
    std::vector<std::int16_t> reference = samplesOf(decoded);
    for (std::size_t i = 0; i < played.size(); i += 2) {
        // The left side is the decoded sample scaled by 130/256, floored by the shift; for
        // example, 1,000 plays as 507. The right side is silent.
        ASSERT_EQ(played[i], 130 * reference[i] >> 8) << i;
        ASSERT_EQ(played[i + 1], 0) << i;
    }
    // With --loop 0 and --seconds 2, the output lasts exactly two seconds whatever the sound's
    // length: 2 × 44,100 frames × 2 samples.
    ASSERT_EQ(run("play " + fixture("pcm-11k-u8-mono.wav") + " " + out +
                  " --loop 0 --seconds 2 --fade-in 500"),
              0);
    EXPECT_EQ(samplesOf(out).size(), 2u * 44100 * 2);
}

namespace {

std::string output(const std::string& arguments) {
    std::string command = std::string(LUMIVEX_SOUND_TOOL) + " " + arguments + " 2>/dev/null";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        // Reads until fread returns 0, so output longer than the buffer is gathered in pieces.
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// A Standard MIDI File of one track, 480 ticks per quarter.
std::string midiFile(const std::string& name, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> file = {
        'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, std::uint8_t(body.size())};
    file.insert(file.end(), body.begin(), body.end());
    std::string path = scratch(name);
    writeFile(path, file);
    return path;
}

// Two notes of a quarter each at 120 bpm.
std::string twoNotes() {
    return midiFile("two-notes.mid",
                    {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x40, 0x00,
                     0x90, 0x40, 0x64, 0x83, 0x60, 0x80, 0x40, 0x40, 0x00, 0xFF, 0x2F, 0x00});
}

} // namespace

TEST(SoundTool, MidiEventsAndRendering) {
    // Tick 480 is due at 500 ms and heard at the next 16 ms tick, 512;
    // tick 960 at 1,000 ms, heard at 1,008.
    EXPECT_EQ(output("midi " + twoNotes() + " --events"),
              "16 C0 00\n16 90 3C 64\n512 80 3C 40\n512 90 40 64\n1008 80 40 40\n");
    std::string out = scratch("two-notes.wav");
    ASSERT_EQ(run("midi " + twoNotes() + " " + out), 0);
    std::vector<std::int16_t> samples = samplesOf(out);
    // 3,008 ms at 44.1 frames per ms is 132,652 frames after integer truncation, which is 265,304
    // samples.
    EXPECT_EQ(samples.size(), std::size_t(3008 * 441 / 10 * 2));
    // A sample above 1,000 shows that the notes were actually rendered, not only timed.
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 1000);
    // A note still sounding when the track ends at tick 480 (512 ms) is
    // silenced one tick later.
    EXPECT_EQ(
        output("midi " +
               midiFile("hanging.mid", {0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0xFF, 0x2F, 0x00}) +
               " --events"),
        "16 90 3C 64\n528 90 3C 00\n");
}

TEST(SoundTool, BadInputGivesAnErrorExit) {
    std::string out = scratch("bad.wav");
    std::string junk = scratch("junk.bin");
    writeFile(junk, {1, 2, 3, 4, 5});
    // The cases are: input that is not audio, a missing file, a volume of 999, --loop 0 without
    // --seconds, non-MIDI input to midi in both modes, a command with no files, and an unknown
    // command.
    for (const std::string& arguments :
         {std::string("decode ") + junk + " " + out, std::string("decode /no/such/file ") + out,
          std::string("play ") + fixture("mp3-id3.mp3") + " " + out + " --volume 999,1",
          std::string("play ") + fixture("mp3-id3.mp3") + " " + out + " --loop 0",
          std::string("midi ") + junk + " --events", std::string("midi ") + junk + " " + out,
          std::string("decode"), std::string("nonsense")})
        EXPECT_NE(run(arguments), 0) << arguments;
}
