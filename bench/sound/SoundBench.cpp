// The sound subsystem's costs beside their peers, in one run:
// - mixing one second from 64 channels whose blocks are decoded, beside
//   memcpy of the same output;
// - 64 Ogg Vorbis channels decoding and mixing one second, beside 64 bare
//   libvorbisfile loops over the same file; the same for MP3 beside libmpg123;
// - the MIDI sequencer's tick lateness over a dense piece on the real clock
//   (LUMIVEX_BENCH_MIDI_SECONDS, default 10; 60 for the full measurement).
#include "platform/audio/MidiRecorder.h"
#include "sound/FCWaveChannel.h"
#include "sound/midi/FCMidi.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mpg123.h>
#include <mutex>
#include <time.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

namespace {

constexpr int channels = 64;
// Rounds the buffer count up so that one iteration covers at least one second at 44100 frames. For
// example, with 1024-frame blocks, (44100 + 1023) / 1024 = 44 buffers, which is 45056 frames.
constexpr int buffersPerSecond = (44100 + WaveBlock::frames - 1) / WaveBlock::frames;
// Seconds of sound in the file of the mixing benchmark.
constexpr int mixSeconds = 5;

// Every test file is looked up under the sound folder of the LUMIVEX_TEST_DATA directory.
std::string dataFile(const char* name) {
    return std::string(LUMIVEX_TEST_DATA) + "/sound/" + name;
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One output buffer as the device makes it: every channel mixed in while
// the next one's block is fetched, then clamped.
void mixBuffer(std::vector<std::unique_ptr<FCWaveChannel>>& playing, std::vector<std::int32_t>& mix,
               std::vector<std::int16_t>& out) {
    // Each channel adds into mix, so the sums from the previous buffer must be cleared first.
    std::fill(mix.begin(), mix.end(), 0);
    // The last channel gets nullptr because no channel follows it.
    for (std::size_t i = 0; i < playing.size(); ++i)
        playing[i]->mix(mix.data(),
                        i + 1 < playing.size() ? playing[i + 1]->upcomingBlock() : nullptr);
    // The 32-bit sums of 64 channels can leave the 16-bit range, so they are saturated rather than
    // wrapped. A sum of 40000 becomes 32767, and -40000 becomes -32768.
    std::transform(mix.begin(), mix.end(), out.begin(),
                   [](std::int32_t v) { return std::int16_t(std::clamp(v, -32768, 32767)); });
}

// 64 looping channels playing `file`; OnMemory decodes everything at open.
std::vector<std::unique_ptr<FCWaveChannel>> openChannels(const std::string& file,
                                                         std::uint32_t flags) {
    // Every channel opens the same file with the same flags and volume. The loop index is passed
    // as open's first argument.
    std::vector<std::unique_ptr<FCWaveChannel>> playing;
    for (int i = 0; i < channels; ++i) {
        auto channel = std::make_unique<FCWaveChannel>();
        FCWaveChannel::OpenRequest request;
        request.file = file;
        request.flags = flags;
        channel->open(i, request);
        channel->setVolume(200, 200);
        // prepare runs before the channel joins the list, so it is never mixed before being
        // prepared.
        channel->prepare();
        playing.push_back(std::move(channel));
    }
    return playing;
}

std::string longPcmFile() {
    // The static lambda writes the file once per process, and later calls return the same path.
    // The process id in the name keeps concurrent runs from sharing a file.
    static const std::string path = [] {
        std::string name = "/tmp/lumivex-bench-" + std::to_string(getpid()) + ".wav";
        // Interleaved stereo at 44100 frames for mixSeconds: 44100 x 2 x 5 = 441000 samples, or
        // 882000 bytes.
        std::vector<std::int16_t> samples(std::size_t(44100) * 2 * mixSeconds);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::int16_t((i * 2654435761u) >> 20);
        std::uint32_t bytes = std::uint32_t(samples.size() * 2);
        std::uint8_t header[44] = {'R', 'I', 'F', 'F', 0,    0,    0,   0,   'W',  'A',
                                   'V', 'E', 'f', 'm', 't',  ' ',  16,  0,   0,    0,
                                   1,   0,   2,   0,   0x44, 0xAC, 0,   0,   0x10, 0xB1,
                                   2,   0,   4,   0,   16,   0,    'd', 'a', 't',  'a'};
        // Puts the data size into the header's last four bytes in host byte order.
        std::memcpy(header + 40, &bytes, 4);
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), 44);
        out.write(reinterpret_cast<const char*>(samples.data()), bytes);
        return name;
    }();
    return path;
}

void BM_Mix64DecodedChannels(benchmark::State& state) {
    std::vector<std::int32_t> mix(WaveBlock::samples);
    std::vector<std::int16_t> out(WaveBlock::samples);
    // Channels as the device keeps them: each holds its pool of blocks
    // decoded ahead and refills the block it gave up after every buffer, as
    // the device thread does between buffers. Only the mixing is timed.
    auto playing = openChannels(longPcmFile(), FCWaveChannel::Loop);
    // One iteration makes one second of output, so the iteration rate is a multiple of real time.
    for (auto _ : state) {
        for (int b = 0; b < buffersPerSecond; ++b) {
            mixBuffer(playing, mix, out);
            // Timing is paused around decodeAhead, so each buffer's refill counts toward neither
            // the time nor the rate.
            state.PauseTiming();
            for (auto& channel : playing)
                channel->decodeAhead(1);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(out.data());
    }
    // kIsRate divides the iteration count by the timed seconds. Because only mixing is timed, this
    // counter reports seconds of sound mixed per second spent mixing.
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// Three repetitions give a spread for the mixing result.
BENCHMARK(BM_Mix64DecodedChannels)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_MemcpyOneSecondOfOutput(benchmark::State& state) {
    // The input is filled with ones so the copy moves defined bytes.
    std::vector<std::int16_t> in(WaveBlock::samples, 1), out(WaveBlock::samples);
    for (auto _ : state) {
        for (int b = 0; b < buffersPerSecond; ++b) {
            // Copies the byte size of one output buffer, once per buffer in a second, which
            // matches the work count of the mixing benchmark.
            std::memcpy(out.data(), in.data(), WaveBlock::bytes);
            // ClobberMemory keeps the compiler from merging or removing the repeated copies.
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_MemcpyOneSecondOfOutput)->Unit(benchmark::kMicrosecond);

// Unlike the decoded-channel benchmark, this never pauses timing and never calls decodeAhead.
// Whatever work the channels do while being mixed is all counted.
void playSeconds(benchmark::State& state, const std::string& file) {
    std::vector<std::int32_t> mix(WaveBlock::samples);
    std::vector<std::int16_t> out(WaveBlock::samples);
    auto playing = openChannels(file, FCWaveChannel::Loop);
    for (auto _ : state)
        for (int b = 0; b < buffersPerSecond; ++b)
            mixBuffer(playing, mix, out);
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Engine64Vorbis(benchmark::State& state) {
    playSeconds(state, dataFile("vorbis-44k-stereo.ogg"));
}
BENCHMARK(BM_Engine64Vorbis)->Unit(benchmark::kMillisecond);

void BM_Engine64Mp3(benchmark::State& state) {
    playSeconds(state, dataFile("mp3-44k-stereo.mp3"));
}
BENCHMARK(BM_Engine64Mp3)->Unit(benchmark::kMillisecond);

// An in-memory stream for vorbisfile's callbacks. Each channel gets its own copy of the bytes and
// its own read position, so channels never move each other's position.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
};

// Follows fread's contract: it copies at most what remains and returns whole items. A zero size
// returns 0, which avoids dividing by zero. For example, with 10 bytes left, size 4 and count 3,
// it copies 10 bytes and returns 2.
std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    std::size_t n = std::min(size * count, file->bytes.size() - file->at);
    std::memcpy(out, file->bytes.data() + file->at, n);
    file->at += n;
    return size ? n / size : 0;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    // SEEK_SET counts from 0, SEEK_CUR from the current position, and anything else from the end.
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(file->at)
                                            : ogg_int64_t(file->bytes.size());
    // A target before the start or past the end returns -1 and leaves the position unchanged. For
    // example, with 1000 bytes, at 900, SEEK_CUR by 200 gives 1100, which is refused.
    if (base + offset < 0 || base + offset > ogg_int64_t(file->bytes.size()))
        return -1;
    file->at = std::size_t(base + offset);
    return 0;
}

long tellMemory(void* source) {
    return long(static_cast<MemoryFile*>(source)->at);
}

void BM_Bare64Vorbisfile(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = readFile(dataFile("vorbis-44k-stereo.ogg"));
    std::vector<MemoryFile> sources(channels, MemoryFile{bytes});
    std::vector<OggVorbis_File> files(channels);
    // The close callback is null because the bytes belong to sources, which frees them itself.
    ov_callbacks callbacks = {readMemory, seekMemory, nullptr, tellMemory};
    for (int i = 0; i < channels; ++i)
        ov_open_callbacks(&sources[std::size_t(i)], &files[std::size_t(i)], nullptr, 0, callbacks);
    std::vector<std::int16_t> pcm(WaveBlock::samples);
    for (auto _ : state)
        for (OggVorbis_File& file : files)
            for (long frames = 0; frames < 44100;) {
                int section = 0;
                // The arguments ask for little-endian, 2-byte, signed samples into one buffer's
                // worth of bytes.
                long got = ov_read(&file, reinterpret_cast<char*>(pcm.data()), WaveBlock::bytes, 0,
                                   2, 1, &section);
                // A zero or negative result, meaning end of stream or an error, rewinds to the
                // start, so the file loops like the engine's Loop flag.
                if (got <= 0)
                    ov_raw_seek(&file, 0);
                else
                    frames += got / 4;
            }
    for (OggVorbis_File& file : files)
        ov_clear(&file);
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Bare64Vorbisfile)->Unit(benchmark::kMillisecond);

void BM_Bare64Mpg123(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = readFile(dataFile("mp3-44k-stereo.mp3"));
    std::vector<mpg123_handle*> handles(channels);
    // Closing and reopening the feed, then feeding the whole file at once, starts the stream over
    // from its first byte.
    auto restart = [&bytes](mpg123_handle* handle) {
        mpg123_close(handle);
        mpg123_open_feed(handle);
        mpg123_feed(handle, bytes.data(), bytes.size());
    };
    for (mpg123_handle*& handle : handles) {
        handle = mpg123_new(nullptr, nullptr);
        // MPG123_QUIET keeps mpg123 from printing messages during the run.
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        restart(handle);
    }
    // 4608 samples, which means 9216 bytes per read, since the length passed to mpg123_read is in
    // bytes.
    std::vector<std::int16_t> pcm(4608);
    for (auto _ : state)
        for (mpg123_handle* handle : handles)
            for (long frames = 0; frames < 44100;) {
                std::size_t done = 0;
                int result = mpg123_read(handle, pcm.data(), pcm.size() * 2, &done);
                // Bytes are counted before the result is checked, so a read that ends the stream
                // still adds its last frames.
                frames += long(done / 4);
                // A restart happens only once a read yields nothing and reports neither OK nor a
                // new format, which is when the fed data is used up.
                if (result != MPG123_OK && result != MPG123_NEW_FORMAT && done == 0)
                    restart(handle);
            }
    for (mpg123_handle* handle : handles)
        mpg123_delete(handle);
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Bare64Mpg123)->Unit(benchmark::kMillisecond);

// Uses the monotonic clock in milliseconds, so adjustments to the wall clock do not shift the
// arrival times.
double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Notes a message's arrival on the real clock, to the microsecond.
class TimingOutput : public platform::MidiOutput {
public:
    // Shares the times vector with the benchmark, so the times can still be read after the
    // sequencer has released this output.
    explicit TimingOutput(std::shared_ptr<std::vector<double>> times) : times(std::move(times)) {}
    bool shortMessage(DWORD) override {
        // Only short messages are timed; long messages are accepted and ignored.
        times->push_back(nowMs());
        return true;
    }
    bool longMessage(const std::uint8_t*, std::size_t) override { return true; }
    void reset() override {}

private:
    std::shared_ptr<std::vector<double>> times;
};

// One track with a note on or off every 10 ticks (about 10 ms at 120 bpm
// and 480 per quarter), so that every 16 ms tick sends something.
std::string denseMidiFile(int seconds) {
    // Writes 100 events per second at 4 bytes each. For 10 seconds that is 1000 events, and the
    // body is 4004 bytes once the four closing bytes are added.
    std::vector<std::uint8_t> body;
    int events = seconds * 100;
    for (int i = 0; i < events; ++i)
        body.insert(body.end(), {0x0A, std::uint8_t(0x90), std::uint8_t(60 + i % 12),
                                 std::uint8_t(i % 2 ? 0 : 100)});
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                      0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    // The track length is written most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(std::uint8_t(body.size() >> shift));
    file.insert(file.end(), body.begin(), body.end());
    std::string path = "/tmp/lumivex-bench-" + std::to_string(getpid()) + ".mid";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return path;
}

void BM_SequencerTickLateness(benchmark::State& state) {
    const char* setting = std::getenv("LUMIVEX_BENCH_MIDI_SECONDS");
    // Values below 1, and text that atoi cannot read, fall back to 1 second.
    int seconds = setting ? std::max(1, std::atoi(setting)) : 10;
    std::vector<double> lateness;
    for (auto _ : state) {
        auto times = std::make_shared<std::vector<double>>();
        // Reserves twice the number of scheduled events, so appending during playback does not
        // reallocate.
        times->reserve(std::size_t(seconds) * 200);
        {
            // Closing this scope ends midi's lifetime before times is read.
            FCMidi midi([times] { return std::make_unique<TimingOutput>(times); });
            midi.setFileName(denseMidiFile(seconds));
            midi.play();
            // Polls every 10 ms until playback ends, so the benchmark takes about `seconds` of
            // real time.
            while (midi.isPlaying())
                usleep(10000);
        }
        // Event i lies at MIDI tick 10 (i + 1) and is due at the first 16 ms
        // tick k whose MIDI tick, 16 k x 120 x 480 / 60000, reaches it. The
        // ticks' absolute schedule is start + 16 k; the start is what the
        // earliest message shows.
        std::size_t events = std::min<std::size_t>(times->size(), std::size_t(seconds) * 100);
        std::vector<double> due(events);
        long k = 0;
        for (std::size_t i = 0; i < events; ++i) {
            // 16 x k x 120 x 480 / 60000 rounds down. For k = 1 it gives 15, which is at least
            // event 0's tick 10, so event 0 is due at 16 ms. Event 1 needs tick 20 and k = 2 gives
            // 30, so it is due at 32 ms, and so is event 2. k is never reset, because the ticks
            // events need only grow.
            while (16 * k * 120 * 480 / 60000 < long(10 * (i + 1)))
                ++k;
            due[i] = 16.0 * double(k);
        }
        // Using the smallest offset as the start gives the earliest message a lateness of 0, and
        // all others are 0 or more.
        double start = 1e300;
        for (std::size_t i = 0; i < events; ++i)
            start = std::min(start, (*times)[i] - due[i]);
        for (std::size_t i = 0; i < events; ++i)
            lateness.push_back((*times)[i] - due[i] - start);
    }
    std::sort(lateness.begin(), lateness.end());
    if (!lateness.empty()) {
        state.counters["median_ms"] = lateness[lateness.size() / 2];
        // Sorted indices: for 1000 messages, the median is element 500 and the p99 is element 990.
        state.counters["p99_ms"] = lateness[lateness.size() * 99 / 100];
        state.counters["messages"] = double(lateness.size());
    }
}
// A single iteration, because one play runs for a fixed stretch of real clock time.
BENCHMARK(BM_SequencerTickLateness)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
