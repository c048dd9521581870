// The receiver of a wave channel's notifications. Every operation does
// nothing here; receivers override what they need.
#pragma once

#include <cstdint>

class FCWaveNotify {
public:
    virtual ~FCWaveNotify() = default;
    // Per mixed block: nothing was added (silent block or volume 0) ...
    virtual void blockSilent(std::uint32_t param) {}
    // ... or sound was added.
    virtual void blockSounding(std::uint32_t param) {}
    // The channel stopped: how is 0 when the sound ended, 1 when stopped by request.
    virtual void stopped(int how) {}
    virtual void finished(std::uint32_t param) {}
};
