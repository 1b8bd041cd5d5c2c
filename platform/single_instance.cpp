// One copy per user: a Unix socket in the user's runtime directory, named from the window
// class and title, and a lock file beside it. The first copy holds the lock for its whole
// life and listens; a later launch connects, asks it to come forward and leaves. The lock
// dies with its process, so a crash leaves nothing that blocks the next launch.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/backend.h"

namespace {

constexpr char RAISE_REQUEST[] = "raise";
constexpr char RAISE_REPLY[] = "ok";
constexpr int LISTEN_BACKLOG = 4;
// Every wait is bounded: a peer that says nothing must not hold up the listener, and a
// stopped or stuck first copy must not hang a later launch.
constexpr int REQUEST_WAIT_MS = 1000;
constexpr int CONNECT_WAIT_MS = 1000;
constexpr int REPLY_WAIT_MS = 2000;
constexpr int CONNECT_RETRY_MS = 20;
// A copy that answered a launch just as it began to close (Exit chosen, or a signal) lets
// go of the rendezvous within this time; the launch watches for it and takes its place.
constexpr int CLOSING_GRACE_MS = 500;
// How long a launch keeps meeting copies that close before it can take the rendezvous.
constexpr int LAUNCH_WAIT_MS = 4000;

struct Rendezvous {
    std::mutex mutex;
    std::string tag;
    int socket = -1;
    int lock = -1;
    int stopPipe[2] = {-1, -1};
    std::string path;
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

// "<class in lower case>-<hash of class, title and tag>": readable in a listing, and
// the same for every launch of one program.
std::string FileStem(std::string_view className, std::string_view title) {
    std::string stem;
    for (char c : className) {
        if (c >= 'A' && c <= 'Z') stem.push_back(char(c - 'A' + 'a'));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) stem.push_back(c);
    }
    std::uint64_t hash = Fnv1a(className);
    hash = Fnv1a(std::string_view("\0", 1), hash);
    hash = Fnv1a(title, hash);
    hash = Fnv1a(std::string_view("\0", 1), hash);
    hash = Fnv1a(RendezvousTag(), hash);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return stem.substr(0, 24) + "-" + hex;
}

std::string LockPath(std::string_view className, std::string_view title) {
    const std::string directory = RendezvousDirectory();
    return directory.empty() ? "" : directory + "/" + FileStem(className, title) + ".lock";
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.data(), path.size());
    return true;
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

// A whole-file lock on the open file itself (not the process), so that tests running
// two sessions in one process see each other's locks too.
flock WholeFile(short type) {
    flock range{};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

// Opens the lock file, made when missing, and only when it is a regular file of this
// user's: without O_NONBLOCK a FIFO put there would keep the launch waiting for a writer
// for ever, and without O_NOFOLLOW a link would lead anywhere.
int OpenLockFile(const std::string& lockPath, int access, std::string* error) {
    const int file =
        open(lockPath.c_str(), access | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (file < 0) {
        if (error) *error = "cannot open " + lockPath + ": " + std::strerror(errno);
        return -1;
    }
    struct stat status;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
        close(file);
        if (error) *error = lockPath + " is not a regular file of this user's";
        return -1;
    }
    return file;
}

// The process that holds the lock of the rendezvous, 0 when none does; it wrote its
// number into the file when it took the lock.
pid_t LockHolder(const std::string& lockPath) {
    const int file = OpenLockFile(lockPath, O_RDONLY, nullptr);
    if (file < 0) return 0;
    flock range = WholeFile(F_WRLCK);
    pid_t holder = 0;
    if (fcntl(file, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK) {
        char text[24] = {};
        const ssize_t size = pread(file, text, sizeof text - 1, 0);
        holder = size > 0 ? pid_t(std::atoi(text)) : -1;
        if (holder <= 0) holder = -1;  // held, by a copy that has not said who it is yet
    }
    close(file);
    return holder;
}

bool WriteProcessNumber(int file) {
    const std::string pid = std::to_string(getpid());
    return ftruncate(file, 0) == 0 &&
           pwrite(file, pid.data(), pid.size(), 0) == ssize_t(pid.size());
}

enum class Reach { CONNECTED, NO_COPY, NO_ANSWER };

// Connects to the first copy, giving up after CONNECT_WAIT_MS: its queue may be full
// (it is stopped) or it may hold the lock without listening yet.
Reach ConnectToFirstCopy(std::string_view className, std::string_view title, int* connected,
                         pid_t* holder) {
    *connected = -1;
    *holder = 0;
    sockaddr_un address;
    if (!SocketAddress(RendezvousPath(className, title), &address)) return Reach::NO_COPY;
    const std::string lockPath = LockPath(className, title);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(CONNECT_WAIT_MS);
    for (;;) {
        const int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0) return Reach::NO_COPY;
        if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            if (!PeerIsThisUser(socket)) {
                close(socket);
                return Reach::NO_COPY;
            }
            ucred credentials{};
            socklen_t size = sizeof credentials;
            getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size);
            *holder = credentials.pid;
            *connected = socket;
            return Reach::CONNECTED;
        }
        const int failure = errno;
        close(socket);
        *holder = LockHolder(lockPath);
        const bool queueFull = failure == EAGAIN;
        if (!queueFull && *holder == 0) return Reach::NO_COPY;
        if (std::chrono::steady_clock::now() >= deadline) return Reach::NO_ANSWER;
        std::this_thread::sleep_for(std::chrono::milliseconds(CONNECT_RETRY_MS));
    }
}

// Whether process `pid` is stopped (Ctrl-Z, kill -STOP, a debugger): only then will it
// answer once resumed. A copy that does not answer because it is closing is not.
bool IsStopped(pid_t pid) {
    if (pid <= 0) return false;
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (file == nullptr) return false;
    char text[512] = {};
    const std::size_t size = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[size] = '\0';
    // "PID (NAME) STATE ...": the name may hold spaces and parentheses, the fields after
    // it never do.
    const char* nameEnd = std::strrchr(text, ')');
    return nameEnd != nullptr && nameEnd[1] == ' ' && (nameEnd[2] == 'T' || nameEnd[2] == 't');
}

std::string NoAnswer(pid_t holder) {
    if (holder <= 0) return "another copy did not come forward in time; start again";
    const std::string pid = std::to_string(holder);
    if (IsStopped(holder))
        return "another copy (process " + pid +
               ") is running but does not answer; resume it (kill -CONT " + pid +
               ") or end it (kill " + pid + "), then start again";
    return "another copy (process " + pid + ") did not come forward in time; start again, or end " +
           "it (kill " + pid + ")";
}

enum class Answer { CAME_FORWARD, NO_COPY, NO_ANSWER };

// One request to the copy that holds the rendezvous to come forward. `holder` is its
// process number when known.
Answer RequestRaise(std::string_view className, std::string_view title, pid_t* holder) {
    int socket;
    const Reach reach = ConnectToFirstCopy(className, title, &socket, holder);
    if (reach == Reach::NO_COPY) return Answer::NO_COPY;
    if (reach == Reach::NO_ANSWER) return Answer::NO_ANSWER;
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
    return taken ? Answer::CAME_FORWARD : Answer::NO_ANSWER;
}

// Whether the rendezvous's lock changes hands (or is let go) within `ms`: the copy that
// just came forward was closing as it answered.
bool LetGoWithin(const std::string& lockPath, int ms) {
    const pid_t holder = LockHolder(lockPath);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const pid_t now = LockHolder(lockPath);
        if (now == 0 || now != holder) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(CONNECT_RETRY_MS));
    }
}

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Whether no other user can move `directory` or any directory above it away: each is
// this user's or root's, and no one else may write in it unless it is sticky (in /tmp
// no one may rename another's entries). Otherwise a stranger could put a runtime
// directory of their own making in its place and let a second game start.
bool OutOfOthersReach(const std::string& directory, std::string* error) {
    char* resolved = realpath(directory.empty() ? "/" : directory.c_str(), nullptr);
    if (resolved == nullptr)
        return Fail(error, "cannot use " + directory + ": " + std::strerror(errno));
    const std::string real = resolved;
    std::free(resolved);
    for (std::size_t end = 0; end != std::string::npos;) {
        end = real.find('/', end + 1);
        const std::string step = end == std::string::npos ? real : real.substr(0, end);
        struct stat status;
        if (lstat(step.empty() ? "/" : step.c_str(), &status) != 0)
            return Fail(error, "cannot use " + step + ": " + std::strerror(errno));
        const bool owned = status.st_uid == geteuid() || status.st_uid == 0;
        const bool othersWrite = (status.st_mode & 022) != 0 && (status.st_mode & S_ISVTX) == 0;
        if (!S_ISDIR(status.st_mode) || !owned || othersWrite)
            return Fail(error, (step.empty() ? "/" : step) +
                                   " is open to other users, who could move the runtime "
                                   "directory away");
    }
    return true;
}

// Makes `directory` (mode 0700) when it is missing; what is there already is left as it
// is, for the checks that follow.
bool MakeIfMissing(const std::string& directory, std::string* error) {
    if (mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST) return true;
    return Fail(error, "cannot make " + directory + ": " + std::strerror(errno));
}

}  // namespace

std::string RendezvousDirectory(std::string* error) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string directory;
    if (runtime != nullptr && runtime[0] == '/') {
        directory = runtime;  // the session's, made by the system
        if (!OutOfOthersReach(directory.substr(0, directory.find_last_of('/')), error)) return "";
    } else {
        // Without a session's runtime directory, one in the user's home, which no other
        // user can make first (as one could in /tmp).
        const char* home = std::getenv("HOME");
        const passwd* account = getpwuid(geteuid());
        if ((home == nullptr || home[0] != '/') && account != nullptr) home = account->pw_dir;
        if (home == nullptr || home[0] != '/') {
            Fail(error, "neither XDG_RUNTIME_DIR nor a home directory is set");
            return "";
        }
        // Each directory on the way is checked before anything is made in it, so that a
        // launch refused here leaves the home as it found it.
        const std::string cache = std::string(home) + "/.cache";
        directory = cache + "/runtime";
        if (!OutOfOthersReach(home, error) || !MakeIfMissing(cache, error) ||
            !OutOfOthersReach(cache, error) || !MakeIfMissing(directory, error))
            return "";
    }
    struct stat status;
    if (lstat(directory.c_str(), &status) != 0) {
        Fail(error, "cannot use " + directory + ": " + std::strerror(errno));
        return "";
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & 077) != 0) {
        Fail(error, directory + " is not a directory of this user's closed to others (mode 0700)");
        return "";
    }
    return directory;
}

std::string RendezvousPath(std::string_view className, std::string_view title) {
    const std::string directory = RendezvousDirectory();
    return directory.empty() ? "" : directory + "/" + FileStem(className, title) + ".sock";
}

namespace {

// TAKEN: this process holds the rendezvous and listens. HELD: another copy holds it (it
// may not listen yet: ConnectToFirstCopy waits for it, bounded).
enum class Claim { TAKEN, HELD, NO_GUARD };

Claim ClaimRendezvous(std::string_view className, std::string_view title, std::string* error) {
    const std::string path = RendezvousPath(className, title);
    Rendezvous& rendezvous = TheRendezvous();
    {
        std::lock_guard lock(rendezvous.mutex);
        if (rendezvous.socket >= 0 && rendezvous.path == path) return Claim::TAKEN;
    }
    StopListening();  // one rendezvous per process: a new name replaces the old

    std::string why;
    if (RendezvousDirectory(&why).empty()) {
        Fail(error, why);
        return Claim::NO_GUARD;
    }
    sockaddr_un address;
    if (!SocketAddress(path, &address)) {
        Fail(error, "the socket path " + path + " is too long");
        return Claim::NO_GUARD;
    }

    const std::string lockPath = LockPath(className, title);
    const int lockFile = OpenLockFile(lockPath, O_RDWR | O_CREAT, error);
    if (lockFile < 0) return Claim::NO_GUARD;
    flock range = WholeFile(F_WRLCK);
    if (fcntl(lockFile, F_OFD_SETLK, &range) != 0) {
        close(lockFile);
        Fail(error, "another copy holds " + lockPath);
        return Claim::HELD;
    }
    // Should this fail, only a later launch's error line lacks the number; the lock holds.
    WriteProcessNumber(lockFile);

    // Holding the lock, any socket file left here is a crashed copy's.
    unlink(path.c_str());
    const int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    int stopPipe[2] = {-1, -1};
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(socket, LISTEN_BACKLOG) != 0 || pipe2(stopPipe, O_CLOEXEC) != 0) {
        const std::string reason = "cannot listen on " + path + ": " + std::strerror(errno);
        if (socket >= 0) close(socket);
        unlink(path.c_str());
        close(lockFile);
        Fail(error, reason);
        return Claim::NO_GUARD;
    }
    std::lock_guard lock(rendezvous.mutex);
    rendezvous.socket = socket;
    rendezvous.lock = lockFile;
    rendezvous.stopPipe[0] = stopPipe[0];
    rendezvous.stopPipe[1] = stopPipe[1];
    rendezvous.path = path;
    rendezvous.listener = std::thread(Listen, socket, stopPipe[0]);
    return Claim::TAKEN;
}

}  // namespace

bool ListenForOtherLaunches(std::string_view className, std::string_view title,
                            std::string* error) {
    return ClaimRendezvous(className, title, error) == Claim::TAKEN;
}

Launch ClaimOrRaiseFirstCopy(std::string_view className, std::string_view title,
                             std::string* error) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(LAUNCH_WAIT_MS);
    for (;;) {
        std::string why;
        const Claim claim = ClaimRendezvous(className, title, &why);
        if (claim == Claim::TAKEN) return Launch::FIRST;
        if (claim == Claim::NO_GUARD) {
            // Without the guard the game still runs; the player hears why once.
            std::fprintf(stderr, "%s: running without the one-copy guard: %s\n",
                         program_invocation_short_name, why.c_str());
            return Launch::NO_GUARD;
        }
        pid_t holder = 0;
        const Answer answer = RequestRaise(className, title, &holder);
        if (answer == Answer::CAME_FORWARD &&
            !LetGoWithin(LockPath(className, title), CLOSING_GRACE_MS))
            return Launch::OTHER_COPY_CAME_FORWARD;
        // A stopped copy stays as it is until someone resumes it: say so at once. Any
        // other that holds the rendezvous without answering is closing, and is waited for.
        const bool late = std::chrono::steady_clock::now() >= deadline;
        if (answer == Answer::NO_ANSWER && (IsStopped(holder) || late)) {
            Fail(error, NoAnswer(holder));
            return Launch::OTHER_COPY_SILENT;
        }
        if (late) {
            Fail(error, "other copies kept closing as this one started; start again");
            return Launch::OTHER_COPY_SILENT;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(CONNECT_RETRY_MS));
    }
}

bool OtherCopyRunning(std::string_view className, std::string_view title) {
    int socket;
    pid_t holder;
    const Reach reach = ConnectToFirstCopy(className, title, &socket, &holder);
    if (socket >= 0) close(socket);
    return reach != Reach::NO_COPY;
}

bool AskOtherCopyToRaise(std::string_view className, std::string_view title, std::string* error) {
    pid_t holder = 0;
    switch (RequestRaise(className, title, &holder)) {
        case Answer::CAME_FORWARD:
            return true;
        case Answer::NO_COPY:
            return Fail(error, "the other copy has ended; start again");
        case Answer::NO_ANSWER:
            break;
    }
    return Fail(error, NoAnswer(holder));
}

void StopListening() {
    Rendezvous& rendezvous = TheRendezvous();
    std::thread listener;
    int socket, lockFile, stopRead, stopWrite;
    std::string path;
    {
        std::lock_guard lock(rendezvous.mutex);
        if (rendezvous.socket < 0) return;
        listener = std::move(rendezvous.listener);
        socket = rendezvous.socket;
        lockFile = rendezvous.lock;
        stopRead = rendezvous.stopPipe[0];
        stopWrite = rendezvous.stopPipe[1];
        path = std::move(rendezvous.path);
        rendezvous.socket = rendezvous.lock = rendezvous.stopPipe[0] = rendezvous.stopPipe[1] = -1;
        rendezvous.path.clear();
    }
    const char bell = 1;
    while (write(stopWrite, &bell, 1) < 0 && errno == EINTR) {
    }
    listener.join();
    // The socket file goes before the lock is let go, so the next holder finds none.
    unlink(path.c_str());
    close(socket);
    close(lockFile);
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
