/*
 * Reads one track chunk in place: delta times as variable-length quantities, then events with
 * running status, and every byte read is checked against the chunk's end. The position, running
 * status and ended flag all live in condition, so peekDelta can look ahead and put the position
 * back, and readEvent then reads the same delta again before the event.
 */
#include "sound/midi/FCMidiTrack.h"

bool FCMidiTrack::readByte(std::uint8_t& byte) {
    if (condition.position >= data.size())
        return false;
    byte = data[condition.position++];
    return true;
}

bool FCMidiTrack::readQuantity(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint8_t byte;
        if (!readByte(byte))
            return false;
        // Seven bits per byte, most significant first, for as long as the top bit is set; 0x81
        // 0x00 gives 128. Failure comes from a fourth byte with its top bit set or from the chunk
        // ending first.
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

bool FCMidiTrack::peekDelta(std::uint32_t& delta) {
    std::size_t start = condition.position;
    if (!condition.ended && readQuantity(delta)) {
        condition.position = start;
        return true;
    }
    condition.ended = true;
    return false;
}

bool FCMidiTrack::readEvent(Event& event) {
    std::uint32_t delta;
    std::uint8_t first;
    if (!readQuantity(delta) || !readByte(first))
        return false;
    if (first >= 0x80) {
        // Every status byte, system and meta ones too, becomes the running status.
        event.status = first;
        condition.runningStatus = first;
    } else {
        // A data byte: the running status applies and the byte is data.
        if (condition.runningStatus == 0)
            return false;
        event.status = condition.runningStatus;
        // Steps back so that the byte just read is read again as data1.
        --condition.position;
    }
    std::uint8_t status = event.status;
    if (status < 0xF0 || status == 0xF1 || status == 0xF2 || status == 0xF3) {
        // Program change and channel pressure (0xC0 to 0xDF) take one data byte, and of the system
        // messages only 0xF2 takes two.
        bool two = status < 0xF0 ? (status & 0xE0) != 0xC0 : status == 0xF2;
        if (!readByte(event.data1) || (two && !readByte(event.data2)))
            return false;
        // Data bytes above 127 are not passed on as they stand.
        event.data1 &= 0x7F;
        event.data2 &= 0x7F;
        return true;
    }
    if (status == 0xFF && !readByte(event.metaType))
        return false;
    if (status == 0xF0 || status == 0xF7 || status == 0xFF) {
        std::uint32_t length;
        if (!readQuantity(length) || length > data.size() - condition.position)
            return false;
        event.payload = data.subspan(condition.position, length);
        condition.position += length;
    }
    return true;
}
