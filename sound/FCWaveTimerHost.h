// Where a wave channel arms its timers: on the wave device's thread, which
// offers each expired timer to the channels (FCWaveChannel::onTimer).
#pragma once

#include <cstdint>

class FCWaveTimerHost {
public:
    virtual ~FCWaveTimerHost() = default;
    // A periodic timer of `ms` milliseconds; returns its identifier (never 0).
    virtual std::uintptr_t setTimer(unsigned ms) = 0;
    // False when the timer did not exist.
    virtual bool killTimer(std::uintptr_t id) = 0;
};
