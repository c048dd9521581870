// The lines the sequencer writes to the debugger output: messages it will
// not send, output errors, every long message and every meta event.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace UxMidiTrace {

std::string scanError(std::uint32_t message);
std::string shortMessageError(unsigned error, std::uint32_t message);
std::string longMessage(std::span<const std::uint8_t> bytes);
std::string longMessageError(unsigned error);
std::string metaEvent(std::uint8_t type, std::span<const std::uint8_t> data);

} // namespace UxMidiTrace
