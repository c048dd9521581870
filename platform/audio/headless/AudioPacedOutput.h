// The null wave device: buffers are reported done at the absolute times
// their audio would have ended, on the process clock, so that a game
// without sound keeps its timing. What it "plays" goes to AudioCapture.
#pragma once

#include "platform/audio/AudioOutput.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

class AudioPacedOutput : public AudioOutput {
public:
    explicit AudioPacedOutput(Done done);
    ~AudioPacedOutput() override;

    bool write(const std::int16_t* samples, std::size_t frames, std::uintptr_t tag) override;
    void reset() override;

private:
    struct Buffer {
        std::vector<std::int16_t> samples;
        std::uintptr_t tag;
        std::uint64_t endsAt; // milliseconds on the clock
    };

    void run();

    Done m_done;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<Buffer> m_buffers;
    // The clock time at which the stream started and the frames queued since.
    std::uint64_t m_startedAt = 0;
    std::uint64_t m_framesQueued = 0;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_resetting{false};
    std::thread m_thread;
};

} // namespace platform
