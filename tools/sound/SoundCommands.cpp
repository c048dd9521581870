#include "tools/sound/SoundCommands.h"

#include "foundation/Diagnostic.h"
#include "platform/audio/MidiRecorder.h"
#include "platform/audio/MidiSynth.h"
#include "platform/audio/headless/AudioCapture.h"
#include "platform/files/Path.h"
#include "platform/system/ManualClock.h"
#include "sound/FCWaveDevice.h"
#include "sound/decoder/FCWaveDecoder.h"
#include "sound/midi/FCMidi.h"
#include "tools/sound/WaveFileWriter.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "lumivex-sound: %s\n", message.c_str());
    return 1;
}

bool parseNumber(const std::string& text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == 0 && value >= low && value <= high;
}

const char* detectionError(int type) {
    return type == FCWaveDecoder::cannotMap ? "cannot be read" : "is not a sound format we know";
}

struct PlayOptions {
    std::string file, out;
    bool loop = false;
    long loops = 0;
    long fadeInMs = 0;
    long left = 256, right = 256;
    long seconds = 0;
};

bool parsePlayOptions(const std::vector<std::string>& args, PlayOptions& options,
                      std::string& error) {
    if (args.size() < 2) {
        error = "play needs FILE and OUT.wav";
        return false;
    }
    options.file = args[0];
    options.out = args[1];
    for (std::size_t i = 2; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        const std::string& value = args[i + 1];
        bool ok = false;
        if (name == "--loop") {
            options.loop = ok = parseNumber(value, 0, 65535, options.loops);
        } else if (name == "--fade-in") {
            ok = parseNumber(value, 0, 65535, options.fadeInMs);
        } else if (name == "--seconds") {
            ok = parseNumber(value, 1, 3600, options.seconds);
        } else if (name == "--volume") {
            std::size_t comma = value.find(',');
            ok = comma != std::string::npos &&
                 parseNumber(value.substr(0, comma), 0, 256, options.left) &&
                 parseNumber(value.substr(comma + 1), 0, 256, options.right);
        } else {
            error = "unknown option " + name;
            return false;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    if (options.loop && options.loops == 0 && options.seconds == 0) {
        error = "an endless loop needs --seconds";
        return false;
    }
    return true;
}

// Counts the blocks the channel mixed, sounding or not.
class BlockCounter : public FCWaveNotify {
public:
    void blockSilent(std::uint32_t) override { ++blocks; }
    void blockSounding(std::uint32_t) override { ++blocks; }
    std::atomic<long> blocks{0};
};

// Plays the clock forward one output buffer at a time and waits until the
// capture holds it and the device has queued the buffer that replaces it,
// so that the output never runs dry however slowly the mixer runs.
class CaptureDriver {
public:
    CaptureDriver(platform::ManualClock& clock, FCWaveDevice& device)
        : clock(clock), device(device) {
        device.giveCaptureRecord(std::make_unique<FCWaveRecData>());
        device.setCapturing(true);
    }
    void playBuffer() {
        ++played;
        clock.set(std::uint64_t(played) * WaveBlock::frames * 1000 / 44100);
        std::size_t expected = std::size_t(played) * WaveBlock::frames * 2;
        bool refilled = false;
        while (captured.size() < expected || !refilled) {
            std::vector<std::int16_t> more = platform::AudioCapture::take();
            captured.insert(captured.end(), more.begin(), more.end());
            if (auto record = device.takeCaptureRecord()) {
                device.giveCaptureRecord(std::move(record));
                refilled = true;
            }
            if (captured.size() < expected || !refilled)
                usleep(200);
        }
    }
    std::vector<std::int16_t> captured;

private:
    platform::ManualClock& clock;
    FCWaveDevice& device;
    long played = 0;
};

} // namespace

int decodeCommand(const std::vector<std::string>& args) {
    if (args.size() != 2)
        return fail("decode needs FILE and OUT.wav");
    std::string file = platform::toWindowsPath(args[0]);
    int type = FCWaveDecoder::detect(file.c_str());
    std::unique_ptr<FCWaveDecoder> decoder = FCWaveDecoder::create(type);
    if (!decoder)
        return fail(args[0] + " " + detectionError(type));
    decoder->open(file.c_str(), 0);
    std::vector<std::int16_t> samples;
    WaveBlock block;
    while (decoder->decode(block))
        samples.insert(samples.end(), block.data.get(), block.data.get() + WaveBlock::samples);
    if (samples.empty() && type != FCWaveDecoder::WMA)
        return fail(args[0] + " holds no sound that can be decoded");
    if (!writeWaveFile(args[1], samples))
        return fail("cannot write " + args[1]);
    return 0;
}

int playCommand(const std::vector<std::string>& args) {
    PlayOptions options;
    std::string error;
    if (!parsePlayOptions(args, options, error))
        return fail(error);
    std::string file = platform::toWindowsPath(options.file);
    int type = FCWaveDecoder::detect(file.c_str());
    if (type < 0)
        return fail(options.file + " " + detectionError(type));

    // Headless output is the one that can be captured.
    setenv("LUMIVEX_HEADLESS", "1", 1);
    // The tool's own clock: the output plays as fast as the mixer fills it.
    platform::ManualClock clock(0, false);
    platform::Clock::install(&clock);
    platform::AudioCapture::start();
    std::vector<std::int16_t> samples;
    {
        FCWaveDevice device(910, 943, 944);
        FCWaveChannel::OpenRequest request;
        request.file = file;
        request.decoderType = type;
        request.flags = options.loop ? std::uint32_t(FCWaveChannel::Loop) : 0u;
        request.repeat = int(options.loops);
        device.play(0, request);
        BlockCounter counter;
        device.channel(0)->setLevelNotify(&counter, 0);
        device.channel(0)->setVolume(options.fadeInMs ? 0 : int(options.left),
                                     options.fadeInMs ? 0 : int(options.right));
        device.start(0, false);
        if (options.fadeInMs)
            device.fade(0, int(options.left), int(options.right), int(options.fadeInMs));
        CaptureDriver driver(clock, device);
        // The buffers queued before the start hold silence.
        for (int i = 0; i < FCWaveDevice::bufferCount; ++i)
            driver.playBuffer();
        long wanted = options.seconds * 44100;
        while (options.seconds ? long(driver.captured.size() / 2) < wanted + 8L * WaveBlock::frames
                               : device.isPlaying(0))
            driver.playBuffer();
        // The last mixed buffers are still queued when the channel ends.
        for (int i = 0; i < FCWaveDevice::bufferCount; ++i)
            driver.playBuffer();
        long frames = options.seconds ? wanted : counter.blocks.load() * long(WaveBlock::frames);
        auto begin = driver.captured.begin() + 8 * WaveBlock::samples;
        samples.assign(begin, begin + frames * 2);
        device.close();
    }
    platform::AudioCapture::stop();
    platform::Clock::install(nullptr);
    if (!writeWaveFile(options.out, samples))
        return fail("cannot write " + options.out);
    return 0;
}

namespace {

// Longest piece the tool follows, in milliseconds of sequencer time.
constexpr std::uint64_t longestPiece = 30 * 60 * 1000;

// Runs the sequencer over the file (a name of the class library) on a clock that its own ticks move
// and returns every message with its time.
bool sequence(const std::string& file, std::vector<platform::MidiEvent>& events) {
    platform::ManualClock clock(0, true);
    platform::Clock::install(&clock);
    auto log = std::make_shared<platform::MidiLog>();
    bool loaded;
    {
        FCMidi midi([log] { return std::make_unique<platform::MidiRecorder>(log); });
        try {
            loaded = midi.loadMidi(file);
        } catch (const Diagnostic&) {
            loaded = false;
        }
        if (loaded) {
            midi.setFileName(file);
            midi.play();
            while (midi.isPlaying() && clock.milliseconds() < longestPiece)
                usleep(200);
            midi.stop();
        }
    }
    platform::Clock::install(nullptr);
    events = log->events();
    return loaded;
}

} // namespace

int midiCommand(const std::vector<std::string>& args) {
    if (args.size() != 2)
        return fail("midi needs FILE and --events or OUT.wav");
    std::vector<platform::MidiEvent> events;
    if (!sequence(platform::toWindowsPath(args[0]), events))
        return fail(args[0] + " is not a Standard MIDI File we can read");
    if (args[1] == "--events") {
        for (const platform::MidiEvent& event : events) {
            std::printf("%llu", static_cast<unsigned long long>(event.time));
            for (std::uint8_t byte : event.bytes)
                std::printf(" %02X", byte);
            std::printf("\n");
        }
        return 0;
    }
    std::unique_ptr<platform::MidiSynth> synth =
        platform::MidiSynth::create(platform::MidiSynth::Mode::Offline);
    if (!synth)
        return fail("no General MIDI SoundFont could be loaded");
    if (!writeWaveFile(args[1], synth->render(events, 2000)))
        return fail("cannot write " + args[1]);
    return 0;
}
