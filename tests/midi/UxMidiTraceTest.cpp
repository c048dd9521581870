/*
 * Checks the exact text lines UxMidiTrace builds for MIDI meta events, scan and message errors and
 * long messages. Whole strings are compared, so spacing, padding of the byte count and the
 * trailing newline all count.
 */
#include "sound/midi/UxMidiTrace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(UxMidiTrace, MetaEventLines) {
    struct Case {
        std::uint8_t type;
        Bytes data;
        std::string line;
    };
    // For 0x51 the three data bytes form one big-endian number, 0x07A120 = 500,000, and the line
    // shows 120, which is 60,000,000 / 500,000. All-zero data must show 0.
    const Case cases[] = {
        {0x03,
         {'P', 'i', 'a', 'n', 'o'},
         "meta event: code = 0x03: トラック名テキスト:  5: Piano\n"},
        {0x51, {0x07, 0xA1, 0x20}, "meta event: code = 0x51: テンポ設定:  3: 120\n"},
        {0x51, {0x00, 0x00, 0x00}, "meta event: code = 0x51: テンポ設定:  3: 0\n"},
        {0x2F, {}, "meta event: code = 0x2F: トラック終端 0\n"},
        {0x58, {0x04, 0x02}, "meta event: code = 0x58: 拍子イベント:  2: 0x04 0x02 \n"},
        {0x21, {0x00}, "meta event: code = 0x21: 謎:  1: 0x00 \n"},
        {0x7F, {}, "meta event: code = 0x7F: シーケンサ固有イベント:  0\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UxMidiTrace::metaEvent(c.type, c.data), c.line) << int(c.type);
}

TEST(UxMidiTrace, MessageLines) {
    EXPECT_EQ(UxMidiTrace::scanError(0x3C), "scan error!: code = 0x003C\n");
    EXPECT_EQ(UxMidiTrace::shortMessageError(1, 0x643C90),
              "short message error: error = 0x0001code: 0x643C90\n");
    EXPECT_EQ(UxMidiTrace::longMessageError(0x43), "long message error: error = 0x0043\n");
    Bytes sysex(25, 0x11);
    sysex[0] = 0xF0;
    // Only the first 20 of the 25 bytes appear: F0, then nineteen 11s, each followed by a comma
    // and a space.
    std::string expected = "len: 25 code: F0, ";
    for (int i = 1; i < 20; ++i)
        expected += "11, ";
    EXPECT_EQ(UxMidiTrace::longMessage(sysex), expected + "\n");
}

} // namespace
