// One copy per user: an abstract Unix socket named from the user, the window class and
// the title. The first copy listens; a later launch connects, asks it to come forward
// and leaves. Abstract names vanish with their socket, so a crash leaves nothing behind.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/backend.h"

namespace {

constexpr char RAISE_REQUEST[] = "raise";
constexpr char RAISE_REPLY[] = "ok";
constexpr int LISTEN_BACKLOG = 4;
// How long either side waits for the other's one message. A peer that says nothing
// must not hold up the listener, nor a second launch hang on a stuck first copy.
constexpr int REQUEST_WAIT_MS = 1000;
constexpr int REPLY_WAIT_MS = 2000;

struct Rendezvous {
    std::mutex mutex;
    std::string tag;
    int socket = -1;
    int stopPipe[2] = {-1, -1};
    std::string name;
    std::thread listener;
};

// Reached from static initialisers too (a test's second launch starts there), hence
// made on first use; and never destroyed, so that a program leaving without
// StopListening does not end in the destructor of a running thread.
Rendezvous& TheRendezvous() {
    static Rendezvous* rendezvous = new Rendezvous;
    return *rendezvous;
}

std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash = 0xCBF29CE484222325ull) {
    for (unsigned char byte : text) hash = (hash ^ byte) * 0x100000001B3ull;
    return hash;
}

socklen_t AbstractAddress(const std::string& name, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path + 1, name.data(), name.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool PeerIsThisUser(int socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == geteuid();
}

// Waits until `socket` has something to read; false on timeout or when `stop` rings.
bool WaitReadable(int socket, int stop, int timeoutMs) {
    pollfd watched[2] = {{socket, POLLIN, 0}, {stop, POLLIN, 0}};
    const nfds_t count = stop >= 0 ? 2 : 1;
    for (;;) {
        const int ready = poll(watched, count, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        if (count == 2 && watched[1].revents != 0) return false;
        return watched[0].revents != 0;
    }
}

// Another user's process may connect to an abstract name (they are not covered by
// file permissions): such a peer is turned away unheard.
void ServePeer(int peer, int stop) {
    if (!PeerIsThisUser(peer)) return;
    if (!WaitReadable(peer, stop, REQUEST_WAIT_MS)) return;
    char request[16] = {};
    const ssize_t size = recv(peer, request, sizeof request - 1, 0);
    if (size != ssize_t(sizeof RAISE_REQUEST - 1) ||
        std::memcmp(request, RAISE_REQUEST, sizeof RAISE_REQUEST - 1) != 0) {
        return;  // a probe that only looked, or something we do not speak
    }
    CurrentBackend().Wake(InputEvent{InputEvent::RAISE});
    send(peer, RAISE_REPLY, sizeof RAISE_REPLY - 1, MSG_NOSIGNAL);
}

void Listen(int socket, int stop) {
    for (;;) {
        if (!WaitReadable(socket, stop, -1)) return;
        const int peer = accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) continue;
        ServePeer(peer, stop);
        close(peer);
    }
}

// A connection to the copy of this user listening under the name; −1 when there is none.
int ConnectToFirstCopy(std::string_view className, std::string_view title) {
    const int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    sockaddr_un address;
    const socklen_t length = AbstractAddress(RendezvousName(className, title), &address);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        !PeerIsThisUser(socket)) {
        close(socket);
        return -1;
    }
    return socket;
}

}  // namespace

// Readable when it fits (it shows in `ss -xl`), a hash of the same parts when it does not.
std::string RendezvousName(std::string_view className, std::string_view title) {
    std::string tag;
    {
        Rendezvous& rendezvous = TheRendezvous();
        std::lock_guard lock(rendezvous.mutex);
        tag = rendezvous.tag;
    }
    const std::string user = "platform.once/" + std::to_string(geteuid()) + "/";
    std::string name = user + std::string(className) + "/" + std::string(title);
    if (!tag.empty()) name += "/" + tag;
    if (name.size() < sizeof(sockaddr_un::sun_path)) return name;
    std::uint64_t hash = Fnv1a(className);
    hash = Fnv1a(std::string_view("\0", 1), hash);
    hash = Fnv1a(title, hash);
    hash = Fnv1a(std::string_view("\0", 1), hash);
    hash = Fnv1a(tag, hash);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return user + hex;
}

bool ListenForOtherLaunches(std::string_view className, std::string_view title) {
    const std::string name = RendezvousName(className, title);
    Rendezvous& rendezvous = TheRendezvous();
    {
        std::lock_guard lock(rendezvous.mutex);
        if (rendezvous.socket >= 0 && rendezvous.name == name) return true;
    }
    StopListening();  // one rendezvous per process: a new name replaces the old

    const int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    sockaddr_un address;
    const socklen_t length = AbstractAddress(name, &address);
    int stopPipe[2];
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(socket, LISTEN_BACKLOG) != 0) {
        close(socket);
        return false;
    }
    if (pipe2(stopPipe, O_CLOEXEC) != 0) {
        close(socket);
        return false;
    }
    std::lock_guard lock(rendezvous.mutex);
    rendezvous.socket = socket;
    rendezvous.stopPipe[0] = stopPipe[0];
    rendezvous.stopPipe[1] = stopPipe[1];
    rendezvous.name = name;
    rendezvous.listener = std::thread(Listen, socket, stopPipe[0]);
    return true;
}

bool OtherCopyRunning(std::string_view className, std::string_view title) {
    const int socket = ConnectToFirstCopy(className, title);
    if (socket < 0) return false;
    close(socket);
    return true;
}

bool AskOtherCopyToRaise(std::string_view className, std::string_view title) {
    const int socket = ConnectToFirstCopy(className, title);
    if (socket < 0) return false;
    bool taken = false;
    if (send(socket, RAISE_REQUEST, sizeof RAISE_REQUEST - 1, MSG_NOSIGNAL) ==
            ssize_t(sizeof RAISE_REQUEST - 1) &&
        WaitReadable(socket, -1, REPLY_WAIT_MS)) {
        char reply[8] = {};
        const ssize_t size = recv(socket, reply, sizeof reply - 1, 0);
        taken = size == ssize_t(sizeof RAISE_REPLY - 1) &&
                std::memcmp(reply, RAISE_REPLY, sizeof RAISE_REPLY - 1) == 0;
    }
    close(socket);
    return taken;
}

void StopListening() {
    Rendezvous& rendezvous = TheRendezvous();
    std::thread listener;
    int socket, stopRead, stopWrite;
    {
        std::lock_guard lock(rendezvous.mutex);
        if (rendezvous.socket < 0) return;
        listener = std::move(rendezvous.listener);
        socket = rendezvous.socket;
        stopRead = rendezvous.stopPipe[0];
        stopWrite = rendezvous.stopPipe[1];
        rendezvous.socket = rendezvous.stopPipe[0] = rendezvous.stopPipe[1] = -1;
        rendezvous.name.clear();
    }
    const char bell = 1;
    while (write(stopWrite, &bell, 1) < 0 && errno == EINTR) {
    }
    listener.join();
    close(socket);
    close(stopRead);
    close(stopWrite);
}

void SetRendezvousTag(std::string tag) {
    Rendezvous& rendezvous = TheRendezvous();
    std::lock_guard lock(rendezvous.mutex);
    rendezvous.tag = std::move(tag);
}

std::string RendezvousTag() {
    Rendezvous& rendezvous = TheRendezvous();
    std::lock_guard lock(rendezvous.mutex);
    return rendezvous.tag;
}
