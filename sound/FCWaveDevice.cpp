/*
 * Runs the wave output on a thread of its own. The constructor picks a device, starts the thread
 * and waits until run has opened the output and filled every buffer of the ring. Each buffer-done
 * message posted by the output refills that buffer by mixing the playing channels and the mixer
 * streams, so the ring keeps cycling. Other threads change the playing list under playingLock and
 * hand fades and interval starts to the thread through request, which posts a message and waits
 * for replyEvent. The thread also keeps the channels' timers in a map and fires them between
 * messages.
 */
#include "sound/FCWaveDevice.h"

#include "platform/audio/MixerStream.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/system/Clock.h"
#include "sound/FCWaveDeviceDialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT boxStyle = MB_TASKMODAL | MB_SETFOREGROUND;
constexpr const char* chooseCaption = "FCWaveDevice::getDeviceCpas()";

} // namespace

// Channels get their timer host, and the device is chosen (possibly through a dialog), before the
// thread exists, because run opens whatever deviceId names.
FCWaveDevice::FCWaveDevice(int, int, int) {
    for (FCWaveChannel& channel : channels)
        channel.setTimerHost(this);
    chooseDevice();
    for (auto& buffer : buffers)
        buffer.assign(WaveBlock::samples, 0);
    mixBuffer.assign(WaveBlock::samples, 0);
    replyEvent.create(true, false);
    // The thread runs once `thread` is complete: buffer callbacks post to it.
    if (thread.start(threadMain, this, CREATE_SUSPENDED)) {
        thread.resume();
        // The wait ends when run signals after priming every buffer; if the thread cannot start,
        // threadRunning stays false and start and request do nothing.
        replyEvent.wait(INFINITE);
    }
}

FCWaveDevice::~FCWaveDevice() {
    close();
}

void FCWaveDevice::close() {
    // This only waits when the quit message could be posted; handling it stops the output and
    // every channel before run returns.
    if (thread.post(quitMessage))
        thread.wait(INFINITE);
}

void FCWaveDevice::showError(const char* text, const char* caption) {
    if (showErrors)
        platform::messageBox(nullptr, text, caption, boxStyle);
}

// The default output wins. Without one, an empty device list or a dialog closed without a choice
// both end in noSound with a message, and noSound later sends openOutput straight to the null
// output.
void FCWaveDevice::chooseDevice() {
    if (platform::hasDefaultAudioOutput()) {
        deviceId = waveMapper;
        return;
    }
    std::vector<platform::AudioDeviceInfo> list = platform::audioOutputDevices();
    if (list.empty()) {
        showError("このＰＣで利用可能な音声再生デバイスを見つけられませんでした。\n"
                  "音の再生なしで処理を続行します。",
                  chooseCaption);
        deviceId = noSound;
        return;
    }
    deviceId = FCWaveDeviceDialog::choose(list);
    if (deviceId == noSound)
        showError("再生デバイスが選択されませんでした。\n音の再生なしで処理を続行します。",
                  chooseCaption);
}

unsigned FCWaveDevice::threadMain(void* device) {
    static_cast<FCWaveDevice*>(device)->run();
    return 0;
}

// Buffers are filled before replyEvent is set, so the constructor returns with the whole ring
// queued. Each pass drains every pending message, fires due timers, lets each playing channel
// decode ahead, then sleeps until the next message or timer deadline; handle returning false
// (quit) ends the thread.
void FCWaveDevice::run() {
    openOutput();
    threadRunning = true;
    for (std::uintptr_t i = 0; i < bufferCount; ++i)
        fillBuffer(i);
    replyEvent.set();
    platform::MessageQueue& messages = platform::MessageQueue::current();
    for (;;) {
        MSG message;
        while (messages.peek(message, nullptr, 0, 0, PM_REMOVE))
            if (!handle(message))
                return;
        fireDueTimers();
        {
            FCAutoLock guard(playingLock);
            for (FCWaveChannel* channel : playing)
                channel->decodeAhead(1 << 20);
        }
        messages.waitMessage(msUntilNextTimer());
    }
}

void FCWaveDevice::openOutput() {
    // Every written buffer's tag comes back to this thread as a bufferDoneMessage, from the null
    // output too, and that is what drives fillBuffer.
    auto done = [this](std::uintptr_t tag) { thread.post(bufferDoneMessage, 0, LPARAM(tag)); };
    if (deviceId != noSound)
        output = platform::openAudioOutput(deviceId, done);
    if (output)
        return;
    // noSound gets no message here because chooseDevice or fallBackToNullOutput has already shown
    // one.
    if (deviceId == waveMapper) {
        showError("規定のデバイスを開くことが出来ませんでした。\n音の再生なしで処理を続行します。",
                  "FCWaveDevice - open");
    } else if (deviceId != noSound) {
        std::string text =
            "指定されたデバイス ID:" + std::to_string(deviceId) +
            " を再生用に開けませんでした。"
            "\n複数のデバイスがある場合は、他のデバイスを選択することで再生できる場合"
            "があります。\n現在は音の再生なしで処理を続行します。";
        showError(text.c_str(), "FCWaveDevice - open");
    }
    deviceId = noSound;
    output = platform::openNullAudioOutput(done);
}

// Called when a write fails: the real output is dropped, and with deviceId set to noSound,
// openOutput opens only the null output without a second message.
void FCWaveDevice::fallBackToNullOutput() {
    showError("音声の出力に失敗しました。\n音の再生なしで処理を続行します。",
              "FCWaveDevice - output");
    output.reset();
    deviceId = noSound;
    openOutput();
}

bool FCWaveDevice::handle(const MSG& message) {
    // Window messages are ignored; only thread messages are handled.
    if (message.hwnd)
        return true;
    switch (message.message) {
    case WM_TIMER:
        // The search stops at the first channel that claims the expired timer's id.
        for (FCWaveChannel& channel : channels)
            if (channel.onTimer(message.wParam))
                break;
        return true;
    case bufferDoneMessage:
        // lParam carries the tag given to the write, which is the buffer index; any other value is
        // ignored.
        if (message.lParam >= 0 && message.lParam < bufferCount)
            fillBuffer(std::uintptr_t(message.lParam));
        return true;
    case fadeMessage: {
        // This unpacks what fade packed. Example: fade(3, -1, 128, 500) sends wParam 500<<16|3 and
        // lParam 0xFFFF0080, which gives channel 3, 500 ms, left int16(0xFFFF) = -1 and right 128.
        int number = int(message.wParam & 0xFFFF);
        int ms = int(message.wParam >> 16 & 0xFFFF);
        if (number < channelCount)
            channels[std::size_t(number)].fadeTo(std::int16_t(message.lParam >> 16),
                                                 std::int16_t(message.lParam & 0xFFFF), ms);
        // The reply is set even for an unknown channel number, so the waiting request still
        // returns.
        replyEvent.set();
        return true;
    }
    case firstStartMessage:
        if (message.wParam < channelCount)
            channels[message.wParam].armFirstStart(int(message.lParam));
        replyEvent.set();
        return true;
    case quitMessage:
        // The output is reset first, then every playing channel is stopped, then the output is
        // released; threadRunning drops before the reply, so later requests return at once.
        output->reset();
        stopAll();
        output.reset();
        threadRunning = false;
        replyEvent.set();
        return false;
    default:
        return true;
    }
}

// Each call builds mixBuffer afresh. While one channel is mixed, the next channel's upcoming block
// is passed along so it can be fetched early. A channel with no more data gets stop(0), the "sound
// ended" case, and leaves the list; skipped channels stay in the list but are not counted.
int FCWaveDevice::mixPlaying() {
    std::fill(mixBuffer.begin(), mixBuffer.end(), 0);
    int mixed = 0;
    FCAutoLock guard(playingLock);
    for (auto it = playing.begin(); it != playing.end();) {
        auto following = std::next(it);
        const void* upcoming = following != playing.end() ? (*following)->upcomingBlock() : nullptr;
        FCWaveChannel::MixResult result = (*it)->mix(mixBuffer.data(), upcoming);
        if (result == FCWaveChannel::NoMoreData) {
            (*it)->stop(0);
            it = playing.erase(it);
            continue;
        }
        mixed += result == FCWaveChannel::Mixed;
        ++it;
    }
    return mixed;
}

void FCWaveDevice::fillBuffer(std::uintptr_t index) {
    // mixed counts the sources that added sound. Muted or 0 writes silence, 1 narrows each value
    // straight to 16 bits, and 2 or more clamp to -32768..32767, because a sum of several sources
    // can leave that range.
    int mixed = mixPlaying();
    // The other streams (music) are pulled even when muted, so that they keep time.
    mixed += platform::MixerStreams::mixInto(mixBuffer.data(), WaveBlock::frames);
    std::vector<std::int16_t>& out = buffers[index];
    if (muted || mixed == 0)
        std::fill(out.begin(), out.end(), 0);
    else if (mixed == 1)
        std::transform(mixBuffer.begin(), mixBuffer.end(), out.begin(),
                       [](std::int32_t v) { return std::int16_t(v); });
    else
        std::transform(mixBuffer.begin(), mixBuffer.end(), out.begin(),
                       [](std::int32_t v) { return std::int16_t(std::clamp(v, -32768, 32767)); });
    // The failed buffer is written again on the null output so its done message still arrives and
    // the ring goes on; capture sees the buffer either way.
    if (!output->write(out.data(), WaveBlock::frames, index)) {
        fallBackToNullOutput();
        output->write(out.data(), WaveBlock::frames, index);
    }
    capture(out.data());
}

// A buffer is captured only while capturing is on and a free record waits; otherwise it is
// dropped, not queued. Records move from free to filled in order, and takeCaptureRecord returns
// them oldest first, or null when none is filled.
void FCWaveDevice::capture(const std::int16_t* samples) {
    if (!capturing)
        return;
    FCAutoLock guard(captureLock);
    if (captureFree.empty())
        return;
    std::unique_ptr<FCWaveRecData> record = std::move(captureFree.front());
    captureFree.pop_front();
    std::copy(samples, samples + WaveBlock::samples, record->samples.begin());
    captureFilled.push_back(std::move(record));
}

void FCWaveDevice::giveCaptureRecord(std::unique_ptr<FCWaveRecData> record) {
    FCAutoLock guard(captureLock);
    captureFree.push_back(std::move(record));
}

std::unique_ptr<FCWaveRecData> FCWaveDevice::takeCaptureRecord() {
    FCAutoLock guard(captureLock);
    if (captureFilled.empty())
        return nullptr;
    std::unique_ptr<FCWaveRecData> record = std::move(captureFilled.front());
    captureFilled.pop_front();
    return record;
}

// Ids count up from 1, so 0 is never returned, and a period of 0 becomes 1 ms. The first deadline
// is one period from now.
std::uintptr_t FCWaveDevice::setTimer(unsigned ms) {
    std::uintptr_t id;
    {
        FCAutoLock guard(timerLock);
        id = nextTimerId++;
        unsigned period = std::max(ms, 1u);
        timers[id] = {period, platform::Clock::current().milliseconds() + period};
    }
    // The device thread computes its next wait again.
    if (auto queue = platform::MessageQueue::ofThread(thread.id()))
        queue->wake();
    return id;
}

bool FCWaveDevice::killTimer(std::uintptr_t id) {
    FCAutoLock guard(timerLock);
    return timers.erase(id) > 0;
}

// Due ids are collected under timerLock and handled only after the lock is released.
void FCWaveDevice::fireDueTimers() {
    std::vector<std::uintptr_t> due;
    {
        FCAutoLock guard(timerLock);
        std::uint64_t now = platform::Clock::current().milliseconds();
        for (auto& [id, timer] : timers)
            if (timer.deadline <= now) {
                due.push_back(id);
                // Absolute deadlines; periods missed entirely are dropped.
                timer.deadline += timer.period;
                // Example: period 100, deadline 1000, now 1250. The deadline becomes 1100, which
                // is still past, so it is reset to 1250 + 100 - 150 % 100 = 1300; the timer fires
                // once for the missed 1100 and 1200 and stays on its 100 ms grid.
                if (timer.deadline <= now)
                    timer.deadline = now + timer.period - (now - timer.deadline) % timer.period;
            }
    }
    for (std::uintptr_t id : due)
        handle(MSG{nullptr, WM_TIMER, id, 0, 0, {}});
}

DWORD FCWaveDevice::msUntilNextTimer() {
    FCAutoLock guard(timerLock);
    if (timers.empty())
        return INFINITE;
    std::uint64_t now = platform::Clock::current().milliseconds();
    std::uint64_t next = UINT64_MAX;
    for (const auto& [id, timer] : timers)
        next = std::min(next, timer.deadline);
    // With any timer set, the wait is 0 when one is already due and at most 1000 ms otherwise; for
    // example, a next deadline of 2500 at now 2000 gives 500. With no timers the wait is INFINITE,
    // and setTimer wakes the queue.
    return next <= now ? 0 : DWORD(std::min<std::uint64_t>(next - now, 1000));
}

// The reply is reset before posting so that an earlier reply cannot end this wait; handle sets it
// after applying the message. If the thread is not running or the post fails, nothing is waited
// for.
void FCWaveDevice::request(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!threadRunning)
        return;
    replyEvent.reset();
    if (thread.post(message, wParam, lParam))
        replyEvent.wait(INFINITE);
}

FCWaveChannel* FCWaveDevice::channel(int number) {
    return number >= 0 && number < channelCount ? &channels[std::size_t(number)] : nullptr;
}

void FCWaveDevice::play(int number, const FCWaveChannel::OpenRequest& openRequest) {
    if (FCWaveChannel* target = channel(number))
        target->open(number, openRequest);
}

void FCWaveDevice::start(int number, bool rewind) {
    FCWaveChannel* target = channel(number);
    if (!target || !threadRunning)
        return;
    // A prepare result of 0 means nothing to play. A positive result starts now, rewinding when
    // asked; a negative one is interval mode, and the device thread arms the first-start timer
    // with -prepared seconds. In both of the last two cases the channel joins the playing list.
    int prepared = target->prepare();
    if (prepared == 0)
        return;
    if (prepared > 0 && rewind)
        target->rewind();
    if (prepared < 0)
        request(firstStartMessage, WPARAM(number), LPARAM(-prepared));
    FCAutoLock guard(playingLock);
    // A channel restarted while still in the list is mixed once.
    std::erase(playing, target);
    playing.push_back(target);
}

void FCWaveDevice::stopAll() {
    FCAutoLock guard(playingLock);
    // Every listed channel gets stop(1), the "stopped by request" case, before the list is
    // emptied.
    for (FCWaveChannel* target : playing)
        target->stop(1);
    playing.clear();
}

void FCWaveDevice::stop(int number) {
    if (number < 0) {
        stopAll();
        return;
    }
    FCWaveChannel* target = channel(number);
    if (!target)
        return;
    FCAutoLock guard(playingLock);
    // Only a channel in the list gets stop(1); an idle channel is left untouched.
    if (std::find(playing.begin(), playing.end(), target) == playing.end())
        return;
    std::erase(playing, target);
    target->stop(1);
}

bool FCWaveDevice::isPlaying(int number) {
    FCWaveChannel* target = channel(number);
    FCAutoLock guard(playingLock);
    // channel() returns null for numbers outside 0..63, and the null check comes after taking the
    // lock.
    return target && std::find(playing.begin(), playing.end(), target) != playing.end();
}

void FCWaveDevice::fade(int number, int left, int right, int milliseconds) {
    // Each value keeps its low 16 bits; handle reads the volumes back as signed 16-bit, so
    // negative volumes survive.
    WPARAM wParam = WPARAM(number & 0xFFFF) | WPARAM(milliseconds & 0xFFFF) << 16;
    LPARAM lParam = LPARAM(std::uint32_t(left & 0xFFFF) << 16 | std::uint32_t(right & 0xFFFF));
    request(fadeMessage, wParam, lParam);
}
