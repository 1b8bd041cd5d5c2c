// One copy per user, across real processes: this test binary starts itself again as a
// "second launch" and checks what the first copy (a headless session) was asked.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"

extern char** environ;

namespace {

constexpr char CLASS_NAME[] = "ONCE_TEST";
constexpr char TITLE[] = "Once Test";
// "<what>:<rendezvous tag>" tells a started copy of this binary to act as another launch.
constexpr char LAUNCH_VARIABLE[] = "PLATFORM_TEST_OTHER_LAUNCH";
constexpr uid_t STRANGER_UID = 65534;  // nobody

// As the game's start-up does: find the first copy and ask it to come forward.
int SecondLaunch() {
    if (!OtherCopyRunning(CLASS_NAME, TITLE)) return 2;
    return AskOtherCopyToRaise(CLASS_NAME, TITLE) ? 0 : 3;
}

// Tries to take the rendezvous itself: 0 when it is taken, as it should be.
int CompetingListener() {
    return ListenForOtherLaunches(CLASS_NAME, TITLE) ? 4 : 0;
}

// Another user's process that knows where the rendezvous is and tries to reach it, or
// to take it over: 0 when the directory keeps it out of both.
int Stranger() {
    const std::string path = RendezvousPath(CLASS_NAME, TITLE);
    if (path.empty() || seteuid(STRANGER_UID) != 0) return 5;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int peer = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    if (connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return 6;
    const int squatter = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    if (bind(squatter, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return 7;
    return 0;
}

// A first copy that takes the rendezvous and then never answers, as a stopped one.
int Listener() {
    if (!ListenForOtherLaunches(CLASS_NAME, TITLE)) return 1;
    for (;;) pause();
}

// The other launch runs before any test, before main, and leaves at once.
const bool OTHER_LAUNCH_DONE = [] {
    const char* request = std::getenv(LAUNCH_VARIABLE);
    if (request == nullptr) return false;
    const std::string what(request, std::strcspn(request, ":"));
    SetRendezvousTag(std::strchr(request, ':') ? std::strchr(request, ':') + 1 : "");
    int code = 9;
    if (what == "second") code = SecondLaunch();
    if (what == "listener") code = CompetingListener();
    if (what == "stranger") code = Stranger();
    if (what == "listener-forever") code = Listener();
    _exit(code);
}();

// Starts this binary again as `what`; its process number.
pid_t StartOtherLaunch(const std::string& what) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    variables.push_back(std::string(LAUNCH_VARIABLE) + "=" + what + ":" + RendezvousTag());
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    pid_t child = 0;
    return posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()) == 0 ? child : -1;
}

// The exit code of a launch, or −1 when it did not end within `seconds` (it is killed).
int WaitForLaunch(pid_t child, int seconds = 30) {
    for (int tenths = 0; tenths < seconds * 10; ++tenths) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0) return -1;
        usleep(100 * 1000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

int RunOtherLaunch(const std::string& what) {
    const pid_t child = StartOtherLaunch(what);
    return child > 0 ? WaitForLaunch(child) : -1;
}

std::string LockPathOf(std::string_view className, std::string_view title) {
    std::string path = RendezvousPath(className, title);
    path.replace(path.size() - 5, 5, ".lock");
    return path;
}

// Holds the rendezvous's lock as a copy does while it closes, with no one listening any
// more: for `milliseconds`, or for ever when 0.
int HoldLock(int milliseconds) {
    const int file = open(LockPathOf(CLASS_NAME, TITLE).c_str(), O_RDWR | O_CREAT, 0600);
    flock range{};
    range.l_type = F_WRLCK;
    if (file < 0 || fcntl(file, F_OFD_SETLK, &range) != 0) return 1;
    const std::string pid = std::to_string(getpid());
    if (pwrite(file, pid.data(), pid.size(), 0) != ssize_t(pid.size())) return 1;
    if (milliseconds == 0)
        for (;;) pause();
    usleep(milliseconds * 1000);
    return 0;
}

// The first copy: listens, and comes forward when asked.
int FirstCopy() {
    if (!ListenForOtherLaunches(CLASS_NAME, TITLE)) return 1;
    for (;;) {
        InputEvent event;
        if (!CurrentBackend().WaitEvent(NO_DEADLINE, &event)) continue;
        if (event.kind == InputEvent::RAISE) CurrentBackend().Raise();
        if (event.kind == InputEvent::QUIT) return 0;
    }
}

// A copy that is closing as a launch asks it to come forward: it answers, lets the
// rendezvous go a moment later and lives on a while (its window not yet gone).
int ClosingCopy() {
    if (!ListenForOtherLaunches(CLASS_NAME, TITLE)) return 1;
    usleep(200 * 1000);
    StopListening();
    return 0;
}

// Runs `program` as this process's copy, on the headless back end (its answers go
// through the back end), and stays until killed.
[[noreturn]] void RunAsCopy(int (*program)()) {
    const std::string tag = RendezvousTag();
    headless::Session copy(
        [tag, program] {
            SetRendezvousTag(tag);  // the session sets one of its own first
            return program();
        },
        {.realRendezvous = true});
    for (;;) pause();
}

// A copy of the kinds above in a process of its own, forked from the test: a headless
// session needs the platform's static state, which a launch started afresh does not have
// yet at the point where it acts.
pid_t StartCopy(void (*copy)()) {
    const pid_t child = fork();
    if (child == 0) {
        copy();
        _exit(0);
    }
    return child;
}

TEST(OneCopyPerUser, ASecondLaunchRaisesTheFirstAndExitsZero) {
    headless::Session session(FirstCopy);
    ASSERT_FALSE(session.Finished()) << "the first copy could not listen";
    EXPECT_EQ(RunOtherLaunch("second"), 0);
    EXPECT_EQ(session.RaiseCount(), 1);
    EXPECT_EQ(RunOtherLaunch("second"), 0);
    EXPECT_EQ(session.RaiseCount(), 2);
}

TEST(OneCopyPerUser, WithoutAFirstCopyThereIsNoneToAsk) {
    headless::Session session([] { return 0; });  // sets the test's own tag, never listens
    EXPECT_FALSE(OtherCopyRunning(CLASS_NAME, TITLE));
    EXPECT_FALSE(AskOtherCopyToRaise(CLASS_NAME, TITLE));
    EXPECT_EQ(RunOtherLaunch("second"), 2);
}

TEST(OneCopyPerUser, TheRendezvousIsTakenWhileTheFirstCopyRunsAndFreedAfter) {
    {
        headless::Session session(FirstCopy);
        EXPECT_EQ(RunOtherLaunch("listener"), 0);
        // A different title is a different program.
        EXPECT_FALSE(OtherCopyRunning(CLASS_NAME, "Another Title"));
    }
    // The session ended: the name is free again, with nothing left behind.
    headless::Session later([] { return 0; });
    EXPECT_EQ(RunOtherLaunch("listener"), 4);
}

TEST(OneCopyPerUser, AnotherUserCanNeitherReachNorTakeTheRendezvous) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    headless::Session session(FirstCopy);
    EXPECT_EQ(RunOtherLaunch("stranger"), 0);
    EXPECT_EQ(session.RaiseCount(), 0);
    EXPECT_EQ(RunOtherLaunch("second"), 0);  // and the listener still serves its own user
    EXPECT_EQ(session.RaiseCount(), 1);
}

// A first copy that is stopped (Ctrl-Z) fills its queue and answers nobody: every later
// launch must still end, and say that the first did not answer, more launches than the
// queue holds included.
TEST(OneCopyPerUser, AStoppedFirstCopyHangsNoLaunch) {
    headless::Session session([] { return 0; });  // sets the test's own tag
    const pid_t first = StartOtherLaunch("listener-forever");
    ASSERT_GT(first, 0);
    for (int tries = 0; tries < 100 && !OtherCopyRunning(CLASS_NAME, TITLE); ++tries)
        usleep(20 * 1000);
    ASSERT_TRUE(OtherCopyRunning(CLASS_NAME, TITLE));
    kill(first, SIGSTOP);

    std::vector<pid_t> launches;
    for (int i = 0; i < 8; ++i) launches.push_back(StartOtherLaunch("second"));
    for (pid_t launch : launches) EXPECT_EQ(WaitForLaunch(launch, 20), 3) << "a launch hung";
    std::string error;
    EXPECT_FALSE(AskOtherCopyToRaise(CLASS_NAME, TITLE, &error));
    EXPECT_NE(error.find("(process " + std::to_string(first) + ") is running but does not answer"),
              std::string::npos)
        << error;

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    // Its lock died with it: the rendezvous is free at once, the stale socket file aside.
    EXPECT_FALSE(OtherCopyRunning(CLASS_NAME, TITLE));
    EXPECT_EQ(RunOtherLaunch("listener"), 4);
}

// Whether some process holds the rendezvous's lock.
bool LockIsHeld() {
    const int file = open(LockPathOf(CLASS_NAME, TITLE).c_str(), O_RDONLY);
    if (file < 0) return false;
    flock range{};
    range.l_type = F_WRLCK;
    const bool held = fcntl(file, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    close(file);
    return held;
}

// Whether the rendezvous's lock is held and names process `pid` as its holder.
bool LockNames(pid_t pid) {
    if (!LockIsHeld()) return false;
    const int file = open(LockPathOf(CLASS_NAME, TITLE).c_str(), O_RDONLY);
    if (file < 0) return false;
    char text[24] = {};
    const ssize_t size = pread(file, text, sizeof text - 1, 0);
    close(file);
    return size > 0 && std::atoi(text) == pid;
}

// A launch meets a copy at each stage of its life. One that stays comes forward; one
// that is closing (it answered and then let go, or it holds the lock a moment longer with
// no one listening) is waited for, and the launch takes its place; only a stopped one is
// said not to answer, with how to resume it; one that neither answers nor goes is given
// up on once the launch's wait is over, without that advice.
TEST(OneCopyPerUser, ALaunchTakesThePlaceOfACopyThatIsClosing) {
    struct Case {
        const char* what;
        void (*firstCopy)();
        bool stopped;  // stopped (kill -STOP) once it holds the lock
        Launch expected;
        const char* line;     // in the line for the player, when it did not come forward
        const char* notLine;  // ... and what must not be in it
    };
    const Case cases[] = {
        {"a copy that stays", [] { RunAsCopy(FirstCopy); }, false, Launch::OTHER_COPY_CAME_FORWARD,
         "", ""},
        {"a copy that answers, then closes", [] { RunAsCopy(ClosingCopy); }, false, Launch::FIRST,
         "", ""},
        {"a copy that holds the lock while it closes", [] { HoldLock(300); }, false, Launch::FIRST,
         "", ""},
        {"a stopped copy", [] { RunAsCopy(FirstCopy); }, true, Launch::OTHER_COPY_SILENT,
         ") is running but does not answer; resume it (kill -CONT ", ""},
        {"a copy that holds the lock for ever", [] { HoldLock(0); }, false,
         Launch::OTHER_COPY_SILENT, ") did not come forward in time", "kill -CONT"},
    };
    // The test's own rendezvous; no session here, so that the copies forked may run one.
    SetRendezvousTag("closing-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t first = StartCopy(c.firstCopy);
        ASSERT_GT(first, 0);
        // Up once it holds the lock and has written its number there: stopped any sooner,
        // it would be a copy that never said who it is (a busy machine shows that gap).
        for (int tries = 0; tries < 250 && !LockNames(first); ++tries) usleep(20 * 1000);
        ASSERT_TRUE(LockNames(first));
        if (c.stopped) kill(first, SIGSTOP);

        const auto start = std::chrono::steady_clock::now();
        std::string error;
        const Launch launch = ClaimOrRaiseFirstCopy(CLASS_NAME, TITLE, &error);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(int(launch), int(c.expected)) << error;
        EXPECT_LT(took, std::chrono::seconds(10)) << "every wait is bounded";
        if (c.expected == Launch::OTHER_COPY_SILENT) {
            EXPECT_NE(error.find("(process " + std::to_string(first) + c.line), std::string::npos)
                << error;
            if (*c.notLine != '\0') {
                EXPECT_EQ(error.find(c.notLine), std::string::npos) << error;
            }
        }
        // The launch that took the place is the game now: no one else can take it.
        if (c.expected == Launch::FIRST) {
            EXPECT_EQ(RunOtherLaunch("listener"), 0);
        }
        StopListening();
        kill(first, SIGKILL);
        waitpid(first, nullptr, 0);
    }
    SetRendezvousTag("");
}

// The program lets go of the rendezvous as its main window goes (Exit, the close
// button), not only when the process ends: its desktop window takes a while yet to go,
// and a launch in that time must be the next game.
TEST(OneCopyPerUser, ClosingTheMainWindowLetsTheRendezvousGoAtOnce) {
    static Window mainWindow;
    headless::Session program([] {
        WindowClass windowClass;
        windowClass.procedure = DefaultWindowProc;
        windowClass.instance = ProgramInstance();
        windowClass.className = CLASS_NAME;
        RegisterWindowClass(windowClass);
        mainWindow = CreateWindow(CLASS_NAME, TITLE, STYLE_VISIBLE, USE_DEFAULT, USE_DEFAULT,
                                  USE_DEFAULT, USE_DEFAULT, Window::NONE, ProgramInstance());
        Message message;
        while (GetMessage(&message)) DispatchMessage(&message);
        return int(message.wParam);
    });
    bool heldBefore = false, heldAfter = true;
    program.Call([&] {
        heldBefore = OtherCopyRunning(CLASS_NAME, TITLE);
        DestroyWindow(mainWindow);
        heldAfter = OtherCopyRunning(CLASS_NAME, TITLE);
    });
    EXPECT_TRUE(heldBefore) << "the main window listens for other launches";
    EXPECT_FALSE(heldAfter);
}

// The rendezvous lives only where no other user can enter; anywhere else there is none,
// with the reason given, and the caller runs without it.
TEST(OneCopyPerUser, TheRendezvousDirectoryMustBeThisUsersAlone) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved ? saved : "";
    char pattern[] = "/tmp/once-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string base = pattern;
    const std::string good = base + "/good", open = base + "/open", link = base + "/link",
                      missing = base + "/missing", foreign = base + "/foreign";
    ASSERT_EQ(mkdir(good.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    ASSERT_EQ(symlink(good.c_str(), link.c_str()), 0);
    ASSERT_EQ(mkdir(foreign.c_str(), 0700), 0);
    const bool canChown = chown(foreign.c_str(), STRANGER_UID, STRANGER_UID) == 0;

    struct Case {
        std::string directory;
        bool usable;
    };
    std::vector<Case> cases = {{good, true}, {open, false}, {link, false}, {missing, false}};
    if (canChown) cases.push_back({foreign, false});
    for (const Case& c : cases) {
        setenv("XDG_RUNTIME_DIR", c.directory.c_str(), 1);
        std::string why;
        EXPECT_EQ(RendezvousDirectory(&why), c.usable ? c.directory : "") << c.directory;
        EXPECT_EQ(why.empty(), c.usable) << c.directory << ": " << why;
        headless::Session session([] { return 0; });
        std::string error;
        EXPECT_EQ(ListenForOtherLaunches(CLASS_NAME, TITLE, &error), c.usable) << c.directory;
        EXPECT_EQ(error.empty(), c.usable) << c.directory << ": " << error;
        StopListening();
    }

    if (saved)
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(base);
}

// Whatever sits at the lock's path, only a regular file of this user's is taken as the
// lock; anything else (a FIFO, whose opening would wait for a writer for ever, a
// directory, another user's file) leaves the launch without the guard, at once.
TEST(OneCopyPerUser, OnlyARegularFileOfThisUsersIsTakenAsTheLock) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved ? saved : "";
    char pattern[] = "/tmp/once-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    setenv("XDG_RUNTIME_DIR", pattern, 1);
    std::string lockPath = RendezvousPath(CLASS_NAME, TITLE);
    lockPath.replace(lockPath.size() - 5, 5, ".lock");

    struct Case {
        const char* what;
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"a FIFO", [&] { return mkfifo(lockPath.c_str(), 0600) == 0; }},
        {"a directory", [&] { return mkdir(lockPath.c_str(), 0700) == 0; }},
        {"another user's file",
         [&] {
             const int file = open(lockPath.c_str(), O_CREAT | O_WRONLY, 0600);
             const bool made = file >= 0 && fchown(file, STRANGER_UID, STRANGER_UID) == 0;
             if (file >= 0) close(file);
             return made;
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(lockPath);
        if (!c.make()) continue;  // another user's file needs root to make
        const pid_t child = StartOtherLaunch("listener");
        ASSERT_GT(child, 0);
        EXPECT_EQ(WaitForLaunch(child, 5), 0) << c.what << " at the lock's path";
    }
    std::filesystem::remove_all(lockPath);
    // And a regular file of ours, left by an earlier copy, is the lock as ever.
    {
        const int file = open(lockPath.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(file, 0);
        close(file);
        headless::Session session([] { return 0; });
        EXPECT_TRUE(ListenForOtherLaunches(CLASS_NAME, TITLE));
        StopListening();
    }

    if (saved)
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(pattern);
}

// Every entry under `directory` (itself included) with its owner and mode.
std::set<std::string> Tree(const std::string& directory) {
    std::set<std::string> entries;
    auto add = [&](const std::filesystem::path& path) {
        struct stat status;
        if (lstat(path.c_str(), &status) == 0)
            entries.insert(path.string() + " " + std::to_string(status.st_uid) + " " +
                           std::to_string(status.st_mode));
    };
    add(directory);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
        add(entry.path());
    return entries;
}

// Without XDG_RUNTIME_DIR the rendezvous goes in ~/.cache/runtime: every directory on the
// way must be beyond other users' reach too, or one of them could move the runtime
// directory away and let a second game start. Each is checked before anything is made in
// it: a launch refused here leaves the home exactly as it was.
TEST(OneCopyPerUser, EveryDirectoryOnTheWayMustBeBeyondOtherUsers) {
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntimeValue = savedRuntime ? savedRuntime : "";
    const char* savedHome = std::getenv("HOME");
    const std::string savedHomeValue = savedHome ? savedHome : "";
    unsetenv("XDG_RUNTIME_DIR");
    char pattern[] = "/tmp/once-home-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string base = pattern;

    struct Case {
        const char* what;
        mode_t homeMode;
        bool homeIsStrangers;
        bool cacheIsStrangers;
        bool usable;
    };
    const Case cases[] = {
        {"all of this user's", 0755, false, false, true},
        {"~/.cache made by another user", 0755, false, true, false},
        {"a home another user owns", 0755, true, false, false},
        {"a home anyone may write in", 0777, false, false, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.homeIsStrangers || c.cacheIsStrangers) && geteuid() != 0) continue;  // chown
        const std::string home = base + "/home" + std::to_string(++number);
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        ASSERT_EQ(chmod(home.c_str(), c.homeMode), 0);
        if (c.homeIsStrangers) {
            ASSERT_EQ(chown(home.c_str(), STRANGER_UID, STRANGER_UID), 0);
        }
        if (c.cacheIsStrangers) {
            const std::string cache = home + "/.cache";
            ASSERT_EQ(mkdir(cache.c_str(), 0755), 0);
            ASSERT_EQ(chown(cache.c_str(), STRANGER_UID, STRANGER_UID), 0);
        }
        setenv("HOME", home.c_str(), 1);
        const std::set<std::string> before = Tree(home);
        std::string why;
        const std::string directory = RendezvousDirectory(&why);
        EXPECT_EQ(directory, c.usable ? home + "/.cache/runtime" : "");
        EXPECT_EQ(why.empty(), c.usable) << why;
        // A launch goes on to the lock and the socket: refused, it makes none of them.
        {
            headless::Session session([] { return 0; });
            std::string error;
            EXPECT_EQ(ListenForOtherLaunches(CLASS_NAME, TITLE, &error), c.usable) << error;
            StopListening();
        }
        if (!c.usable) {
            EXPECT_EQ(Tree(home), before) << "the refused home was changed";
        }
    }

    setenv("HOME", savedHomeValue.c_str(), 1);
    if (savedRuntime) setenv("XDG_RUNTIME_DIR", savedRuntimeValue.c_str(), 1);
    std::filesystem::remove_all(base);
}

TEST(OneCopyPerUser, LongNamesStillMakeAValidSocketName) {
    const std::string longTitle(300, 'x');
    const std::string path = RendezvousPath(CLASS_NAME, longTitle);
    EXPECT_LT(path.size(), sizeof(sockaddr_un::sun_path));
    EXPECT_NE(path, RendezvousPath(CLASS_NAME, longTitle + "y"));
    headless::Session session(
        [&] { return ListenForOtherLaunches(CLASS_NAME, longTitle) ? 0 : 1; });
    EXPECT_EQ(session.ExitCode(), 0);
    EXPECT_TRUE(OtherCopyRunning(CLASS_NAME, longTitle));
}

}  // namespace
