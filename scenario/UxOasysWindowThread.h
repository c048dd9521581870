#pragma once

#include "platform/window/Window.h"
#include "scenario/UxWindowDrag.h"

class FCOasys;

// The host's window thread: one message loop for every game window and the
// thread messages of the host (window requests, cursor, activation, input
// answers). Input that arrives while the scenario waits becomes an answer.
class UxOasysWindowThread {
public:
    // The thread procedure; argument: the host.
    static unsigned run(void* host);

private:
    explicit UxOasysWindowThread(FCOasys& host);
    void loop();
    // False for the message that ends the loop.
    bool threadMessage(const MSG& msg);
    // Keys and clicks while the scenario waits: answers posted to this
    // thread, handled after the message itself.
    void translateInput(const MSG& msg);
    void answer(int code, LPARAM lParam);

    void answerClick(LPARAM lParam);

    FCOasys& m_host;
    UxWindowDrag m_drag;
};
