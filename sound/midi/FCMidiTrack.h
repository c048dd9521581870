// One track of a Standard MIDI File, read in place from the file's bytes,
// with its read state (FCMidiTrackCondition) and the one saved at the loop
// point. Every read is checked against the end of the track chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct FCMidiTrackCondition {
    std::uint32_t tick = 0;
    bool ended = false;
    std::size_t position = 0;
    std::uint8_t runningStatus = 0;
};

class FCMidiTrack {
public:
    using Bytes = std::span<const std::uint8_t>;

    explicit FCMidiTrack(Bytes chunk) : data(chunk) {}

    // What one event of the track holds, as read from the file.
    struct Event {
        std::uint8_t status = 0;
        std::uint8_t data1 = 0, data2 = 0;
        std::uint8_t metaType = 0;
        Bytes payload; // system exclusive or meta data
    };

    // Reads the delta time of the next event; false (and the track ended)
    // at the end of the chunk.
    bool peekDelta(std::uint32_t& delta);
    // Reads the event after the delta; false when the chunk ends inside it.
    bool readEvent(Event& event);
    void rewind() { condition = {}; }

    FCMidiTrackCondition condition;
    FCMidiTrackCondition saved;

private:
    bool readByte(std::uint8_t& byte);
    bool readQuantity(std::uint32_t& value);

    Bytes data;
};
