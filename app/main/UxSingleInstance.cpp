#include "app/main/UxSingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr char frontRequest = 'F';
constexpr char editorRequest = 'E';

// An abstract socket address: a leading zero byte, then the name.
socklen_t addressOf(const char* className, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string name = "lumivex-" + std::to_string(getuid()) + "-" + className;
    const size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}

void askRunningCopy(const sockaddr_un& address, socklen_t length, bool fromEditor) {
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer < 0) {
        return;
    }
    if (connect(peer, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        const char request = fromEditor ? editorRequest : frontRequest;
        (void)!write(peer, &request, 1);
    }
    close(peer);
}

} // namespace

UxSingleInstance::~UxSingleInstance() {
    if (m_socket >= 0) {
        shutdown(m_socket, SHUT_RDWR);
    }
    if (m_server.joinable()) {
        m_server.join();
    }
    if (m_socket >= 0) {
        close(m_socket);
    }
}

bool UxSingleInstance::acquire(const char* className, bool fromEditor, Request onRequest) {
    sockaddr_un address;
    const socklen_t length = addressOf(className ? className : "", address);
    m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        // Without sockets nothing can tell copies apart: this one runs.
        return true;
    }
    if (bind(m_socket, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        listen(m_socket, 4) != 0) {
        close(m_socket);
        m_socket = -1;
        askRunningCopy(address, length, fromEditor);
        return false;
    }
    m_onRequest = std::move(onRequest);
    m_server = std::thread([this] { serve(); });
    return true;
}

void UxSingleInstance::serve() {
    for (;;) {
        const int peer = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        char request = 0;
        if (read(peer, &request, 1) == 1 && m_onRequest) {
            m_onRequest(request == editorRequest);
        }
        close(peer);
    }
}
