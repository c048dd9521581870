// An event object: signalled or not, reset by hand (manual reset) or by the
// one wait it releases (auto reset).
#pragma once

#include "platform/system/WaitObject.h"

namespace platform {

class Event : public WaitObject {
public:
    Event(bool manualReset, bool initiallySet);

    void set();
    void reset();
    // Releases the threads waiting now (manual reset) or one of them (auto
    // reset) and leaves the event not signalled.
    void pulse();
    bool isSet() const;

private:
    bool acquireLocked(bool pulsed) override;

    const bool m_manualReset;
    bool m_set;
};

} // namespace platform
