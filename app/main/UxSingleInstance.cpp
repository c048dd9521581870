/*
 * Keeps one copy per class name: the first process takes an exclusive flock on a lock file in the
 * private folder and answers a local socket on its own thread, while later processes fail the
 * lock, send one request byte and give up. The server thread waits on both the socket and a stop
 * pipe, so the destructor can end it at once before closing the socket, unlinking its file and
 * releasing the lock.
 */
#include "app/main/UxSingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr char frontRequest = 'F';
constexpr char editorRequest = 'E';
// Characters of CLASS kept readable in the file names.
constexpr size_t readableLength = 32;

// The readable part of CLASS, then a hash of all of it, so that every CLASS
// gets its own name and any CLASS fits a socket address.
std::string fileNameOf(const char* className) {
    std::string readable;
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char* p = className; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        hash = (hash ^ c) * 1099511628211ull;
        // Only the first 32 characters stay readable, and anything but letters, digits, dots and
        // dashes becomes '_'; "My Game!" starts the name as "My_Game_-".
        if (readable.size() < readableLength) {
            readable += std::isalnum(c) || c == '.' || c == '-' ? char(c) : '_';
        }
    }
    char hex[17];
    // Sixteen zero-padded hex digits plus the terminator fill the 17 bytes.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return readable + "-" + hex;
}

std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

void askRunningCopy(const std::string& socketPath, bool fromEditor) {
    const auto address = addressOf(socketPath);
    // Non-blocking: the byte is sent only when connect succeeds at once; otherwise the request is
    // silently dropped.
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (!address || peer < 0) {
        return;
    }
    if (connect(peer, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
        const char request = fromEditor ? editorRequest : frontRequest;
        (void)!write(peer, &request, 1);
    }
    close(peer);
}

} // namespace

UxSingleInstance::~UxSingleInstance() {
    // One byte on the stop pipe wakes the server's poll, so the join does not wait for a client.
    if (m_server.joinable()) {
        (void)!write(m_stop[1], "", 1);
        m_server.join();
    }
    for (const int end : m_stop) {
        if (end >= 0) {
            close(end);
        }
    }
    if (m_socket >= 0) {
        close(m_socket);
        unlink(m_socketPath.c_str());
    }
    // Released last: a new first copy binds only after the socket is gone.
    if (m_lock >= 0) {
        close(m_lock);
    }
}

std::string UxSingleInstance::folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime ? std::string(runtime) + "/lumivex"
                                                   : "/tmp/lumivex-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    struct stat info;
    // lstat does not follow a link, so a link in the folder's place fails S_ISDIR; the folder must
    // belong to this user and grant nothing to group or others.
    const bool isPrivate = lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                           info.st_uid == getuid() && (info.st_mode & 077) == 0;
    return isPrivate ? folder : std::string();
}

UxSingleInstance::Claim UxSingleInstance::acquire(const char* className, bool fromEditor,
                                                  Request onRequest) {
    const std::string folder = UxSingleInstance::folder();
    if (folder.empty()) {
        return Claim::unchecked;
    }
    const std::string base = folder + "/" + fileNameOf(className ? className : "");
    // O_NOFOLLOW refuses a link placed at the lock path.
    m_lock = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0) {
        return Claim::unchecked;
    }
    if (flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        // Only EWOULDBLOCK means another copy holds the lock; any other failure lets this copy run
        // unchecked.
        const bool taken = errno == EWOULDBLOCK;
        close(m_lock);
        m_lock = -1;
        if (!taken) {
            return Claim::unchecked;
        }
        askRunningCopy(base + ".sock", fromEditor);
        return Claim::otherCopyRuns;
    }
    // Holding the lock, this is the only copy even when later copies
    // cannot reach it.
    if (listen(base + ".sock") && pipe2(m_stop, O_CLOEXEC) == 0) {
        // Stored before the thread starts, so serve never sees it unset.
        m_onRequest = std::move(onRequest);
        m_server = std::thread([this] { serve(); });
    }
    return Claim::first;
}

// A socket file left by a copy that did not end in order is replaced.
bool UxSingleInstance::listen(const std::string& socketPath) {
    const auto address = addressOf(socketPath);
    if (!address) {
        return false;
    }
    // Without the unlink, bind would fail on a leftover socket file; only the lock holder gets
    // here.
    unlink(socketPath.c_str());
    m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        return false;
    }
    m_socketPath = socketPath;
    return bind(m_socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
           ::listen(m_socket, 4) == 0;
}

void UxSingleInstance::serve() {
    for (;;) {
        pollfd waits[] = {{m_stop[0], POLLIN, 0}, {m_socket, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // A stop wins over a waiting client, which is then never answered.
        if (waits[0].revents) {
            return;
        }
        const int peer = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer >= 0) {
            answer(peer);
            close(peer);
        }
    }
}

// One request byte, awaited at most requestTimeoutMs and never past a stop.
void UxSingleInstance::answer(int peer) {
    pollfd waits[] = {{m_stop[0], POLLIN, 0}, {peer, POLLIN, 0}};
    char request = 0;
    if (poll(waits, 2, requestTimeoutMs) > 0 && !waits[0].revents && read(peer, &request, 1) == 1 &&
        m_onRequest) {
        // Runs on the server thread; any byte but 'E' asks only for the front.
        m_onRequest(request == editorRequest);
    }
}
