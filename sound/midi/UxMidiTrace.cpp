/*
 * Builds the sequencer's trace lines as strings that end in a newline: the codes of rejected short
 * messages, output error numbers, the first bytes of long messages, and meta events with a label,
 * their length and their data.
 */
#include "sound/midi/UxMidiTrace.h"

#include <cstdio>

namespace UxMidiTrace {

namespace {

// Upper-case hex padded with zeros to at least digits places; hex(0x9, 2) gives 09, and wider
// values are not cut.
std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

const char* metaTypeText(std::uint8_t type) {
    switch (type) {
    case 0x01:
        return "任意テキスト: ";
    case 0x02:
        return "著作権表示テキスト: ";
    case 0x03:
        return "トラック名テキスト: ";
    case 0x04:
        return "楽器名テキスト: ";
    case 0x05:
        return "歌詞テキスト: ";
    case 0x06:
        return "マーカーテキスト: ";
    case 0x07:
        return "キューポイント: ";
    case 0x20:
        return "チャンネルプリフィクス: ";
    case 0x2F:
        return "トラック終端";
    case 0x51:
        return "テンポ設定: ";
    case 0x54:
        return "SMTPE offset: ";
    case 0x58:
        return "拍子イベント: ";
    case 0x59:
        return "調イベント: ";
    case 0x7F:
        return "シーケンサ固有イベント: ";
    default:
        return "謎: ";
    }
}

std::string metaData(std::uint8_t type, std::span<const std::uint8_t> data) {
    if (type >= 0x01 && type <= 0x07)
        return ": " + std::string(data.begin(), data.end());
    // Tempo data is microseconds per quarter note, shown as beats per minute: 500000 gives 120,
    // and fewer than three bytes or a zero value give 0.
    if (type == 0x51) {
        std::uint32_t micros =
            data.size() < 3 ? 0
                            : std::uint32_t(data[0]) << 16 | std::uint32_t(data[1]) << 8 | data[2];
        return ": " + std::to_string(micros ? 60000000 / micros : 0);
    }
    if (type == 0x2F || data.empty())
        return "";
    // Any other type lists every byte as 0x and two digits, each followed by a space.
    std::string bytes = ": ";
    for (std::uint8_t byte : data)
        bytes += "0x" + hex(byte, 2) + " ";
    return bytes;
}

} // namespace

std::string scanError(std::uint32_t message) {
    return "scan error!: code = 0x" + hex(message, 4) + "\n";
}

std::string shortMessageError(unsigned error, std::uint32_t message) {
    return "short message error: error = 0x" + hex(error, 4) + "code: 0x" + hex(message, 4) + "\n";
}

std::string longMessage(std::span<const std::uint8_t> bytes) {
    std::string line = "len: " + std::to_string(bytes.size()) + " code: ";
    // Only the first 20 bytes are listed, while len still gives the full size.
    for (std::size_t i = 0; i < bytes.size() && i < 20; ++i)
        line += hex(bytes[i], 2) + ", ";
    return line + "\n";
}

std::string longMessageError(unsigned error) {
    return "long message error: error = 0x" + hex(error, 4) + "\n";
}

std::string metaEvent(std::uint8_t type, std::span<const std::uint8_t> data) {
    char length[16];
    // The length is right-aligned in two places.
    std::snprintf(length, sizeof length, "%2zu", data.size());
    return "meta event: code = 0x" + hex(type, 2) + ": " + metaTypeText(type) + length +
           metaData(type, data) + "\n";
}

} // namespace UxMidiTrace
