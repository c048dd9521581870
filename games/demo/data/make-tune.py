"""Writes a short Standard MIDI File (format 0): a piano melody over a bass
line at 100 beats a minute, about five seconds long."""
import struct
import sys

TICKS = 96  # per quarter note


def quantity(value):
    """A variable-length quantity: seven bits a byte, high bit = more."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def notes(channel, pitches, length):
    """(tick, message) pairs of notes played one after another."""
    tick = 0
    for pitch in pitches:
        if pitch:
            yield tick, bytes([0x90 | channel, pitch, 96])
            yield tick + length - 4, bytes([0x80 | channel, pitch, 0])
        tick += length


def track():
    tempo = 60_000_000 // 100
    events = [(0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
              (0, bytes([0xC0, 0])), (0, bytes([0xC1, 32])),
              (0, bytes([0xB0, 7, 110])), (0, bytes([0xB1, 7, 90]))]
    melody = [72, 74, 76, 79, 77, 76, 74, 0, 72, 76, 74, 71, 72, 0, 0, 0]
    bass = [48, 45, 41, 43]
    events += notes(0, melody, TICKS // 2)
    events += notes(1, bass, TICKS * 2)
    events.sort(key=lambda event: event[0])
    data, now = b"", 0
    for tick, message in events:
        data += quantity(tick - now) + message
        now = tick
    data += quantity(TICKS) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


with open(sys.argv[1], "wb") as out:
    out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + track())
