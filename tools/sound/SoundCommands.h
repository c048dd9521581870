// The commands of lumivex-sound. Each returns the exit code and writes a
// one-line error to standard error when it fails.
#pragma once

#include <string>
#include <vector>

int decodeCommand(const std::vector<std::string>& args);
int playCommand(const std::vector<std::string>& args);
int midiCommand(const std::vector<std::string>& args);
