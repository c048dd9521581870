#pragma once

#include "platform/system/Event.h"
#include "platform/WinMessages.h"
#include "platform/WinTypes.h"

#include <memory>

// An event object, made by create. Without one, every operation answers 0
// at once. Waits serve messages sent to the waiting thread.
class FCEvent {
public:
    FCEvent() = default;
    FCEvent(const FCEvent&) = delete;
    FCEvent& operator=(const FCEvent&) = delete;
    virtual ~FCEvent();

    // Only when there is no event yet; TRUE when there is one afterwards.
    virtual BOOL create(bool manualReset, bool initiallySet);
    virtual void close();
    virtual BOOL set();
    virtual BOOL reset();
    virtual BOOL pulse();
    // WAIT_OBJECT_0 when signalled, WAIT_TIMEOUT after ms milliseconds
    // (INFINITE: no limit).
    virtual DWORD wait(DWORD ms = INFINITE);

    // The event, for waits on several objects; null before create.
    platform::Event* handle() const { return m_event.get(); }

private:
    std::unique_ptr<platform::Event> m_event;
};
