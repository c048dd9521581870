// A MIDI output that plays nothing and keeps each message with its time on
// the process clock, in milliseconds since its log was made. The log can
// outlive the output, so that a test reads it after the device was closed.
#pragma once

#include "platform/audio/MidiOutput.h"

#include <mutex>

namespace platform {

struct MidiEvent {
    std::uint64_t time;
    std::vector<std::uint8_t> bytes;
};

class MidiLog {
public:
    MidiLog();
    void record(std::vector<std::uint8_t> bytes);
    std::vector<MidiEvent> events() const;

private:
    std::uint64_t m_start;
    mutable std::mutex m_mutex;
    std::vector<MidiEvent> m_events;
};

class MidiRecorder : public MidiOutput {
public:
    explicit MidiRecorder(std::shared_ptr<MidiLog> log = std::make_shared<MidiLog>())
        : m_log(std::move(log)) {}
    bool shortMessage(DWORD message) override;
    bool longMessage(const std::uint8_t* data, std::size_t length) override;
    void reset() override {}

private:
    std::shared_ptr<MidiLog> m_log;
};

// The number of bytes of a short message with this status byte.
std::size_t shortMessageLength(std::uint8_t status);

} // namespace platform
