#pragma once

#include <functional>
#include <string>
#include <thread>

// One running copy per CLASS. The first copy holds a lock file and a local
// socket named after CLASS in a folder that only the user may enter
// ($XDG_RUNTIME_DIR/lumivex, or /tmp/lumivex-<uid> without it), so that no
// other user can pose as a running copy. A later copy finds the lock taken,
// asks the first through the socket to come to the front (and, for an
// editor start, to take the new scene name) and ends.
class UxSingleInstance {
public:
    // What a later copy asks for: the front, and whether it was started by
    // the editor.
    using Request = std::function<void(bool fromEditor)>;

    enum class Claim {
        first,         // this copy runs; later ones reach onRequest
        otherCopyRuns, // another copy runs and was asked to come forward
        unchecked,     // no private folder for the check: this copy runs
    };

    // A silent peer is dropped after this time, so that it keeps neither
    // later copies nor the end of the process waiting.
    static constexpr int requestTimeoutMs = 1000;

    UxSingleInstance() = default;
    UxSingleInstance(const UxSingleInstance&) = delete;
    UxSingleInstance& operator=(const UxSingleInstance&) = delete;
    // Stops serving; the name is free again.
    ~UxSingleInstance();

    // Requests of later copies reach onRequest on a thread of its own.
    Claim acquire(const char* className, bool fromEditor, Request onRequest);
    // The folder of the lock and the socket; empty when there is no private
    // one (another owner, or open to others).
    static std::string folder();

private:
    bool listen(const std::string& socketPath);
    void serve();
    void answer(int peer);

    int m_lock = -1;
    int m_socket = -1;
    std::string m_socketPath;
    // Written to end the server at once, whatever it waits for.
    int m_stop[2] = {-1, -1};
    Request m_onRequest;
    std::thread m_server;
};
