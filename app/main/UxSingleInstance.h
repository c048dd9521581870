#pragma once

#include <functional>
#include <thread>

// One running copy per CLASS. The first copy holds a local socket named
// after the user and CLASS (in the abstract namespace, so it vanishes with
// the process); a later copy connects to it, asks it to come to the front
// (and, for an editor start, to take the new scene name) and ends.
class UxSingleInstance {
public:
    // What a later copy asks for: the front, and whether it was started by
    // the editor.
    using Request = std::function<void(bool fromEditor)>;

    UxSingleInstance() = default;
    UxSingleInstance(const UxSingleInstance&) = delete;
    UxSingleInstance& operator=(const UxSingleInstance&) = delete;
    // Stops serving; the name is free again.
    ~UxSingleInstance();

    // True when this is the first copy: requests of later copies then reach
    // onRequest on a thread of its own. False when another copy runs; it
    // has been asked to come to the front.
    bool acquire(const char* className, bool fromEditor, Request onRequest);

private:
    void serve();

    int m_socket = -1;
    Request m_onRequest;
    std::thread m_server;
};
