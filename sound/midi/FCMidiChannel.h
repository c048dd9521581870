// The remembered state of one MIDI channel: sounding notes and the last
// messages that set it up, so that the sequencer can silence hanging notes,
// scale volumes and restore everything when it loops back. Messages are
// packed as Windows does; -1 means "never set".
#pragma once

#include <bitset>
#include <cstdint>

struct FCMidiChannel {
    static constexpr std::uint32_t unset = 0xFFFFFFFF;

    void reset(int channel) {
        notesOn.reset();
        number = std::uint8_t(channel);
        volume = 100;
        pitchBend = (0xE0u | channel) | 0x40u << 16; // centre, 0x2000
        program = 0xC0u | channel;
        pressure = reserved = sustain = modulation = pan = expression = unset;
    }

    std::bitset<128> notesOn;
    std::uint8_t number = 0;
    std::uint8_t volume = 100;
    std::uint32_t pitchBend = 0;
    std::uint32_t program = 0;
    std::uint32_t pressure = unset;
    std::uint32_t reserved = unset;
    std::uint32_t sustain = unset;
    std::uint32_t modulation = unset;
    std::uint32_t pan = unset;
    std::uint32_t expression = unset;
};
