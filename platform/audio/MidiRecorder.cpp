/*
 * Gives the length of a short MIDI message from its status byte, and keeps a log of messages with
 * times under a mutex, which MidiRecorder fills. Times are milliseconds on the process clock since
 * the log was made, so recorders that share one log share one time base.
 */
#include "platform/audio/MidiRecorder.h"

#include "platform/system/Clock.h"

namespace platform {

// The 0xE0 mask takes both C and D: 0xC3 and 0xD0 give 2 and 0x90 gives 3; among system bytes, F1
// and F3 give 2, F2 gives 3, and others such as F8 give 1.
std::size_t shortMessageLength(std::uint8_t status) {
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 2 : 3;
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    default:
        return 1;
    }
}

MidiLog::MidiLog() : m_start(Clock::current().milliseconds()) {}

void MidiLog::record(std::vector<std::uint8_t> bytes) {
    // The time is read before the lock is taken.
    std::uint64_t time = Clock::current().milliseconds() - m_start;
    std::lock_guard guard(m_mutex);
    m_events.push_back({time, std::move(bytes)});
}

std::vector<MidiEvent> MidiLog::events() const {
    std::lock_guard guard(m_mutex);
    return m_events;
}

bool MidiRecorder::shortMessage(DWORD message) {
    std::uint8_t status = std::uint8_t(message);
    std::vector<std::uint8_t> bytes = {status, std::uint8_t(message >> 8),
                                       std::uint8_t(message >> 16)};
    // Cuts the three packed bytes to the message's length: 0x000005C1 is logged as C1 05.
    bytes.resize(shortMessageLength(status));
    m_log->record(std::move(bytes));
    return true;
}

bool MidiRecorder::longMessage(const std::uint8_t* data, std::size_t length) {
    // The bytes are copied, so the caller's buffer may be reused once this returns.
    m_log->record(std::vector<std::uint8_t>(data, data + length));
    return true;
}

} // namespace platform
