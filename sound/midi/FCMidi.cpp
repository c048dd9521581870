/*
 * Plays a standard MIDI file on a sequencer thread. Requests are posted to run(), and each outside
 * caller waits on the acknowledgement event. startPlaying loads the file, opens the output and
 * starts a periodic timer. Its onTick advances the tempo clock, drives fades and sends each
 * track's due events. sendShort records channel state so that loops, fades and volume changes can
 * resend it. clockLock guards clock, tracks and fade state between timer and thread, outputLock
 * guards the device, and a snapshot taken at loopPointTime is where looping resumes.
 */
#include "sound/midi/FCMidi.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCFileMapping.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/MessageQueue.h"
#include "sound/midi/UxMidiTrace.h"

#include <algorithm>

namespace {

constexpr std::uint32_t loopFlag = 0x1;
constexpr std::uint32_t pausedFlag = 0x2;
// Set while playback is torn down, so a tick that still fires does nothing.
constexpr std::uint32_t stoppingFlag = 0x100;
// Timer period in milliseconds; each tick moves the clock 16 ms.
constexpr DWORD tickPeriod = 16;
// The error number of a refused output message (MMSYSERR_ERROR).
constexpr unsigned outputError = 1;
// lParam of the requests the sequencer makes of itself: they are not
// acknowledged, so that no caller's wait ends on them.
constexpr LPARAM internalRequest = -1;

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void trace(const std::string& line) {
    platform::debugOutput(line.c_str());
}

// Status goes in the low byte, then data1 and data2; e.g. note-on 0x90, 60, 100 gives 0x00643C90.
std::uint32_t packed(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    return status | std::uint32_t(data1) << 8 | std::uint32_t(data2) << 16;
}

} // namespace

FCMidi::FCMidi(OutputOpener opener) : openOutput(std::move(opener)) {
    // savedChannels starts as the reset channels, and requestDone exists before the thread that
    // sets it starts.
    resetChannels();
    savedChannels = channels;
    requestDone.create(true, false);
    thread.start(threadMain, this);
}

FCMidi::~FCMidi() {
    // Playback stops first; the end request then makes run() return, and the thread is waited on
    // only if the post succeeded.
    stop();
    if (thread.post(endRequest))
        thread.wait(INFINITE);
}

void FCMidi::setLoop(bool loop) {
    if (loop)
        modeFlags |= loopFlag;
    else
        modeFlags &= ~loopFlag;
}

unsigned FCMidi::threadMain(void* midi) {
    static_cast<FCMidi*>(midi)->run();
    return 0;
}

void FCMidi::run() {
    MSG message;
    while (platform::MessageQueue::current().get(message)) {
        switch (message.message) {
        // The end request acknowledges itself, since run returns before reaching the
        // acknowledgement below.
        case endRequest:
            stopPlaying(0, 0);
            requestDone.set();
            return;
        case playRequest:
            startPlaying(int(message.wParam), int(message.lParam));
            break;
        case stopRequest:
            stopPlaying(int(message.wParam), int(message.lParam));
            break;
        case volumeRequest: {
            Lock guard(clockLock);
            masterVolume = int(message.wParam);
            // A volume change resends only controller 7, scaled by the new master volume.
            for (const FCMidiChannel& channel : channels)
                resendChannel(channel, true);
            break;
        }
        case resendRequest: {
            Lock guard(clockLock);
            for (const FCMidiChannel& channel : channels)
                resendChannel(channel, false);
            // Ends the pause that loopBack set, so ticks resume only once the restored state is on
            // the output.
            modeFlags &= ~pausedFlag;
            break;
        }
        }
        // Requests the timer posts are not acknowledged, since no caller waits on them.
        if (message.lParam != internalRequest)
            requestDone.set();
    }
}

// Every request from outside waits for its acknowledgement: with one
// acknowledgement event, a request that did not wait could be taken for the
// next one.
void FCMidi::request(UINT message, WPARAM wParam, LPARAM lParam) {
    // The event is reset before posting so that an earlier acknowledgement cannot end this wait; a
    // failed post waits for nothing.
    requestDone.reset();
    if (thread.post(message, wParam, lParam))
        requestDone.wait(INFINITE);
}

// Only a positive time fades, so a caller's time is kept at 0 or above: it
// can then never read as the marker of the sequencer's own requests, which
// are not acknowledged.
void FCMidi::play(int mode, int milliseconds) {
    request(playRequest, WPARAM(mode), std::max(milliseconds, 0));
}

void FCMidi::stop(int mode, int milliseconds) {
    request(stopRequest, WPARAM(mode), std::max(milliseconds, 0));
}

void FCMidi::setMasterVolume(int percent) {
    request(volumeRequest, WPARAM(std::max(percent, 0)));
}

// A file that cannot be read, or memory that runs out while copying it,
// throws; the caller reports it and plays nothing.
bool FCMidi::loadMidi(const std::string& name) {
    Lock guard(clockLock);
    // Old tracks and bytes are dropped first, so a failed load leaves nothing to play.
    tracks.clear();
    fileData.clear();
    FCFileMapping file;
    file.openRead(name.c_str());
    if (!file.isOpen())
        throw CannotOpenException("FCMidi - loadMidi", (name + " を開けませんでした。").c_str());
    const auto* bytes = static_cast<const std::uint8_t*>(file.mapAll());
    try {
        // A null mapping gives an empty range, so no tracks are found.
        fileData.assign(bytes, bytes ? bytes + file.fileSize() : bytes);
        tracks = parseTracks(fileData, division);
    } catch (const std::bad_alloc&) {
        fileData.clear();
        throw NotEnoughMemoryException("FCMidi - loadMidi");
    }
    return !tracks.empty();
}

std::vector<FCMidiTrack> FCMidi::parseTracks(FCMidiTrack::Bytes d, int& division) {
    std::vector<FCMidiTrack> found;
    // Shorter than the 14-byte header, or no "MThd": no tracks.
    if (d.size() < 14 || !std::equal(d.begin(), d.begin() + 4, "MThd"))
        return found;
    std::uint32_t headerLength = be32(&d[4]);
    int count = d[10] << 8 | d[11];
    division = d[12] << 8 | d[13];
    // Without ticks per quarter note no event would ever be due.
    if (division == 0 || headerLength > d.size() - 8)
        return found;
    std::size_t at = 8 + std::size_t(headerLength);
    for (int i = 0; i < count && at + 8 <= d.size(); ++i) {
        // Chunk types are not checked; each length is cut to the bytes left. E.g. a 100-byte file
        // with a chunk at 22 claiming 1,000 bytes gets 100-22-8 = 70.
        std::size_t length = std::min<std::size_t>(be32(&d[at + 4]), d.size() - at - 8);
        found.emplace_back(d.subspan(at + 8, length));
        at += 8 + length;
    }
    return found;
}

void FCMidi::resetChannels() {
    for (int c = 0; c < 16; ++c)
        channels[std::size_t(c)].reset(c);
}

void FCMidi::setTempo(int bpm) {
    Lock guard(clockLock);
    // Past ticks fold into tickBase and the tempo clock restarts now, so a tempo change never
    // moves ticks already played.
    now.tickBase += now.tick;
    now.tick = 0;
    // 1..60,000 bpm keeps the tick arithmetic within 64 bits for any division.
    now.tempo = std::clamp(bpm, 1, 60000);
    now.tempoTime = now.clock;
}

void FCMidi::startPlaying(int mode, int milliseconds) {
    stopPlaying(0, 0);
    Lock guard(clockLock);
    try {
        loadMidi(fileName);
    } catch (Diagnostic& failure) {
        // The file stays unplayed; the sequencer is left ready for the next request.
        failure.show();
    }
    // The output opens even if loading failed; with no tracks, the first tick finds all of them
    // ended.
    output = openOutput();
    if (!output)
        return;
    resetChannels();
    now = ClockValues{};
    setTempo(120);
    snapshotTaken = false;
    tickCount = 0;
    fadeStep = 0;
    if (mode == fadeInMode && milliseconds > 0) {
        fadeLevel = 0;
        // fadeTick applies the step every 5 ticks (80 ms). E.g. 2,000 ms gives 8000/2000 = 4
        // percent per step, so 25 steps reach 100 after 2,000 ms.
        fadeStep = std::max(8000 / milliseconds, 1);
    } else {
        fadeLevel = 100;
    }
    savedChannels = channels;
    playing = true;
    ticksStartedAt = platform::Clock::current().milliseconds();
    ticksRun = 0;
    timer = std::make_unique<platform::PeriodicTimer>(tickPeriod, [this] { onTick(); });
    // If the timer cannot run, the playback setup is undone and playing stays false.
    if (!timer->isRunning()) {
        timer.reset();
        fadeLevel = 100;
        fadeStep = 0;
        output.reset();
        playing = false;
    }
}

void FCMidi::stopPlaying(int mode, int milliseconds) {
    {
        Lock guard(clockLock);
        // A fade-out only sets a negative step; the ticks fade to 0 and then stop. E.g. 800 ms
        // gives -10 every 80 ms.
        if (output && mode == fadeOutMode && milliseconds > 0 && fadeLevel > 0) {
            tickCount = 0;
            fadeStep = -std::max(8000 / milliseconds, 1);
            return;
        }
    }
    // Any tick still firing returns at once while the timer is destroyed.
    modeFlags |= stoppingFlag;
    timer.reset();
    if (output) {
        // Sounding notes are ended before the device is reset and closed.
        silenceNotes();
        Lock guard(outputLock);
        output->reset();
        output.reset();
    }
    fadeLevel = 100;
    fadeStep = 0;
    tickCount = 0;
    playing = false;
    modeFlags &= ~stoppingFlag;
}

void FCMidi::onTick() {
    if (modeFlags & stoppingFlag)
        return;
    Lock guard(clockLock);
    // Ticks the timer had to drop (a busy machine) still move the clock, so
    // that the music keeps to real time.
    std::uint64_t due = (platform::Clock::current().milliseconds() - ticksStartedAt) / tickPeriod;
    // passed is at least 1. E.g. 100 ms after the start with 3 ticks run, due is 6 and the clock
    // moves 3 ticks, 48 ms.
    std::uint32_t passed = std::uint32_t(std::max<std::uint64_t>(due, ticksRun + 1) - ticksRun);
    ticksRun += passed;
    if (modeFlags & pausedFlag)
        return;
    // Paused ticks were still counted in ticksRun above, so resuming does not replay the paused
    // time.
    now.elapsed += passed * tickPeriod;
    now.clock += passed * tickPeriod;
    // E.g. 120 bpm, division 480, 1,000 ms since the tempo change: 1000*120*480/60000 = 960 ticks.
    now.tick = (now.clock - now.tempoTime) * now.tempo * division / 60000;
    // A fade that reaches 0 has stopped the piece, so this tick sends no events.
    if (fadeStep != 0 && !fadeTick())
        return;
    bool allEnded = std::all_of(tracks.begin(), tracks.end(),
                                [](const FCMidiTrack& t) { return t.condition.ended; });
    if (allEnded) {
        if (modeFlags & loopFlag)
            loopBack();
        else
            stopFromTick();
        return;
    }
    if (!snapshotTaken && now.elapsed >= loopPointTime)
        takeSnapshot();
    for (FCMidiTrack& track : tracks)
        processTrack(track, now.tickBase + now.tick);
}

bool FCMidi::fadeTick() {
    if (++tickCount % 5 != 0)
        return true;
    fadeLevel = std::clamp(fadeLevel + fadeStep, 0, 100);
    // Reaching either end of the range ends the fade.
    if (fadeLevel == 0 || fadeLevel == 100)
        fadeStep = 0;
    for (const FCMidiChannel& channel : channels)
        resendChannel(channel, true);
    if (fadeLevel > 0)
        return true;
    stopFromTick();
    return false;
}

// The notes still sounding end on this tick, not whenever the sequencer
// thread comes to the stop, which then finds none left.
void FCMidi::stopFromTick() {
    silenceNotes();
    modeFlags |= stoppingFlag;
    // The rest of the stop, which destroys the timer, runs on the sequencer thread rather than
    // inside this tick.
    thread.post(stopRequest, 0, internalRequest);
}

void FCMidi::silenceNotes() {
    for (FCMidiChannel& channel : channels)
        for (int note = 0; note < 128; ++note)
            if (channel.notesOn[std::size_t(note)])
                sendShort(packed(std::uint8_t(0x90 | channel.number), std::uint8_t(note), 0));
}

void FCMidi::takeSnapshot() {
    for (std::size_t c = 0; c < channels.size(); ++c) {
        FCMidiChannel& to = savedChannels[c];
        const FCMidiChannel& from = channels[c];
        // Volume is always copied; other state only when set, so earlier values stay otherwise.
        to.volume = from.volume;
        for (auto field :
             {&FCMidiChannel::pitchBend, &FCMidiChannel::program, &FCMidiChannel::pressure,
              &FCMidiChannel::reserved, &FCMidiChannel::sustain, &FCMidiChannel::modulation,
              &FCMidiChannel::pan, &FCMidiChannel::expression})
            if (from.*field != FCMidiChannel::unset)
                to.*field = from.*field;
    }
    // The clock and every track's read state are saved together, so a loop resumes all tracks at
    // one moment.
    saved = now;
    for (FCMidiTrack& track : tracks)
        track.saved = track.condition;
    snapshotTaken = true;
}

void FCMidi::loopBack() {
    if (snapshotTaken) {
        now = saved;
        for (FCMidiTrack& track : tracks)
            track.condition = track.saved;
        std::copy(savedChannels.begin(), savedChannels.end(), channels.begin());
    } else {
        // Without a snapshot the piece starts over from its beginning.
        now = ClockValues{};
        for (FCMidiTrack& track : tracks)
            track.rewind();
        resetChannels();
    }
    fadeLevel = 100;
    // Ticks pause until the sequencer thread has resent the restored channel state.
    modeFlags |= pausedFlag;
    thread.post(resendRequest, 0, internalRequest);
}

void FCMidi::processTrack(FCMidiTrack& track, std::int64_t until) {
    std::uint32_t delta;
    while (track.peekDelta(delta)) {
        // An event waits until the target tick reaches its delta; e.g. a track at tick 960 with
        // delta 120 waits for 1,080.
        if (until < std::int64_t(track.condition.tick) + delta)
            return;
        FCMidiTrack::Event event;
        // An event that cannot be read ends the track.
        if (!track.readEvent(event)) {
            track.condition.ended = true;
            return;
        }
        track.condition.tick += delta;
        sendEvent(track, event);
        if (track.condition.ended)
            return;
    }
}

void FCMidi::sendEvent(FCMidiTrack& track, const FCMidiTrack::Event& event) {
    std::uint8_t status = event.status;
    // System realtime statuses and 0xF4 and 0xF5 are not sent.
    if (status < 0xF0 || status == 0xF1 || status == 0xF2 || status == 0xF3 || status == 0xF6) {
        sendShort(packed(status, event.data1, event.data2));
    } else if (status == 0xF0 || status == 0xF7) {
        std::vector<std::uint8_t> bytes;
        // A 0xF0 event gets its status byte back in front of the payload; 0xF7 sends the payload
        // as it is.
        if (status == 0xF0)
            bytes.push_back(0xF0);
        bytes.insert(bytes.end(), event.payload.begin(), event.payload.end());
        sendLong(std::move(bytes));
    } else if (status == 0xFF) {
        if (platform::debugOutputEnabled())
            trace(UxMidiTrace::metaEvent(event.metaType, event.payload));
        // Meta 0x2F ends the track. 0x51 holds microseconds per quarter note, e.g. 500,000 gives
        // 60,000,000/500,000 = 120 bpm.
        if (event.metaType == 0x2F) {
            track.condition.ended = true;
        } else if (event.metaType == 0x51 && event.payload.size() >= 3) {
            std::uint32_t micros = std::uint32_t(event.payload[0]) << 16 |
                                   std::uint32_t(event.payload[1]) << 8 | event.payload[2];
            if (micros > 0)
                setTempo(int(60000000 / micros));
        }
    }
}

void FCMidi::remember(FCMidiChannel& channel, std::uint32_t message) {
    std::uint8_t data1 = std::uint8_t(message >> 8), data2 = std::uint8_t(message >> 16);
    // Keeps each channel's last value of these messages for resendChannel; controller 120 clears
    // every sounding note.
    switch (message & 0xF0) {
    case 0x80:
        channel.notesOn[data1] = false;
        break;
    case 0x90:
        channel.notesOn[data1] = data2 > 0;
        break;
    case 0xB0:
        switch (data1) {
        case 1:
            channel.modulation = message;
            break;
        case 10:
            channel.pan = message;
            break;
        case 11:
            channel.expression = message;
            break;
        case 64:
            channel.sustain = message;
            break;
        case 120:
            channel.notesOn.reset();
            break;
        }
        break;
    case 0xC0:
        channel.program = message;
        break;
    case 0xD0:
        channel.pressure = message;
        break;
    case 0xE0:
        channel.pitchBend = message;
        break;
    }
}

std::uint32_t FCMidi::scaledVolume(const FCMidiChannel& channel) const {
    // fadeLevel and masterVolume are percentages; e.g. fade 50, master 80 and volume 100 give
    // 50*80*100/10000 = 40.
    std::int64_t value = std::int64_t(fadeLevel) * masterVolume * channel.volume / 10000;
    return std::uint32_t(std::clamp<std::int64_t>(value, 0, 127));
}

bool FCMidi::sendShort(std::uint32_t message) {
    Lock guard(outputLock);
    if (!output)
        return false;
    std::uint8_t status = std::uint8_t(message);
    if (status < 0x80) {
        // A status below 0x80 is traced and not sent.
        trace(UxMidiTrace::scanError(message));
        return false;
    }
    if (status < 0xF0) {
        FCMidiChannel& channel = channels[status & 0x0F];
        // Controller 7 is stored unscaled in channel.volume and sent scaled by fade and master
        // volume.
        if ((status & 0xF0) == 0xB0 && (message >> 8 & 0xFF) == 7) {
            channel.volume = std::uint8_t(message >> 16 & 0x7F);
            message = packed(status, 7, std::uint8_t(scaledVolume(channel)));
        } else {
            remember(channel, message);
        }
    }
    if (output->shortMessage(message))
        return true;
    trace(UxMidiTrace::shortMessageError(outputError, message));
    return false;
}

void FCMidi::sendLong(std::vector<std::uint8_t> bytes) {
    Lock guard(outputLock);
    if (!output || bytes.empty())
        return;
    if (platform::debugOutputEnabled())
        trace(UxMidiTrace::longMessage(bytes));
    if (!output->longMessage(bytes.data(), bytes.size()))
        trace(UxMidiTrace::longMessageError(outputError));
}

void FCMidi::resendChannel(const FCMidiChannel& channel, bool volumeOnly) {
    Lock guard(outputLock);
    if (!output)
        return;
    std::uint8_t status = std::uint8_t(0xB0 | channel.number);
    // Volume goes first; a full resend then replays every recorded message that is set.
    output->shortMessage(packed(status, 7, std::uint8_t(scaledVolume(channel))));
    if (volumeOnly)
        return;
    for (std::uint32_t message :
         {channel.pitchBend, channel.program, channel.pressure, channel.reserved, channel.sustain,
          channel.modulation, channel.pan, channel.expression})
        if (message != FCMidiChannel::unset)
            output->shortMessage(message);
}
