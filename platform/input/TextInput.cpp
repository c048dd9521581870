/*
 * One process-wide atomic flag, on at start, that any thread may set or read.
 */
#include "platform/input/TextInput.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> textInputOn{true};

} // namespace

void setTextInputEnabled(bool enabled) {
    textInputOn = enabled;
}

bool textInputEnabled() {
    return textInputOn;
}

} // namespace platform
