/*
 * A worker thread waits for queued buffers and sleeps on the process clock until the front
 * buffer's end time. It then records that buffer's samples and passes its tag to the done
 * callback. write stamps each buffer with an end time on one running timeline. reset hands every
 * queued buffer back at once and restarts the timeline. The destructor raises the quit flag, wakes
 * the worker and joins it.
 */
#include "platform/audio/headless/AudioPacedOutput.h"

#include "platform/audio/headless/AudioCapture.h"
#include "platform/system/Clock.h"

namespace platform {

AudioPacedOutput::AudioPacedOutput(Done done) : m_done(std::move(done)) {
    m_thread = std::thread([this] { run(); });
}

AudioPacedOutput::~AudioPacedOutput() {
    {
        std::lock_guard guard(m_mutex);
        m_quit = true;
        // m_resetting is raised as well because the worker's sleepUntil is given this flag; with
        // interruptSleepers below it ends a sleep, so join need not wait out a buffer.
        m_resetting = true;
    }
    m_queued.notify_all();
    Clock::current().interruptSleepers();
    m_thread.join();
}

bool AudioPacedOutput::write(const std::int16_t* samples, std::size_t frames, std::uintptr_t tag) {
    std::lock_guard guard(m_mutex);
    std::uint64_t now = Clock::current().milliseconds();
    if (m_buffers.empty()) {
        // A stream that ran dry starts a new timeline now.
        std::uint64_t streamEnd = m_startedAt + m_framesQueued * 1000 / AUDIO_OUTPUT_RATE;
        // With a rate of 44100, 4410 frames queued from time 1000 end at 1100. A write at 1200
        // finds the queue empty and that end passed, so the timeline restarts at 1200; a write at
        // 1050 continues it.
        if (streamEnd < now) {
            m_startedAt = now;
            m_framesQueued = 0;
        }
    }
    m_framesQueued += frames;
    m_buffers.push_back({std::vector<std::int16_t>(samples, samples + frames * 2), tag,
                         m_startedAt + m_framesQueued * 1000 / AUDIO_OUTPUT_RATE});
    m_queued.notify_all();
    return true;
}

void AudioPacedOutput::reset() {
    std::deque<Buffer> dropped;
    {
        std::lock_guard guard(m_mutex);
        dropped.swap(m_buffers);
        m_framesQueued = 0;
        m_startedAt = Clock::current().milliseconds();
        m_resetting = true;
    }
    Clock::current().interruptSleepers();
    // The callbacks run after the lock is released, so a callback may call write again.
    for (const Buffer& buffer : dropped)
        m_done(buffer.tag);
}

void AudioPacedOutput::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_quit || !m_buffers.empty(); });
        if (m_quit)
            return;
        std::uint64_t endsAt = m_buffers.front().endsAt;
        // Cleared before sleeping, so only a reset or quit made after this point cuts the sleep
        // short.
        m_resetting = false;
        lock.unlock();
        Clock::current().sleepUntil(endsAt, &m_resetting);
        lock.lock();
        if (m_quit)
            return;
        // While it slept, a reset may have emptied the queue or put a later buffer in front.
        // Either way the loop waits or sleeps again.
        if (m_buffers.empty() || Clock::current().milliseconds() < m_buffers.front().endsAt)
            continue;
        Buffer buffer = std::move(m_buffers.front());
        m_buffers.pop_front();
        lock.unlock();
        AudioCapture::append(buffer.samples.data(), buffer.samples.size() / 2);
        m_done(buffer.tag);
        lock.lock();
    }
}

} // namespace platform
