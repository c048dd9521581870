// Feeds arbitrary bytes to the Standard MIDI File reader: the header, the
// track chunks and every event of every track.
#include "sound/midi/FCMidi.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int division = 0;
    for (FCMidiTrack& track : FCMidi::parseTracks(FCMidiTrack::Bytes(data, size), division)) {
        std::uint32_t delta;
        FCMidiTrack::Event event;
        while (track.peekDelta(delta) && track.readEvent(event)) {
        }
    }
    return 0;
}
