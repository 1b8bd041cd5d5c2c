// One copy per user, across real processes: this test binary starts itself again as a
// "second launch" and checks what the first copy (a headless session) was asked.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless.h"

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

// Another user's process that knows the name and asks anyway: 0 when turned away.
int Stranger() {
    const std::string name = RendezvousName(CLASS_NAME, TITLE);
    if (seteuid(STRANGER_UID) != 0) return 5;
    const int peer = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (connect(peer, reinterpret_cast<sockaddr*>(&address), length) != 0) return 6;
    send(peer, "raise", 5, MSG_NOSIGNAL);
    pollfd watched{peer, POLLIN, 0};
    if (poll(&watched, 1, 5000) != 1) return 7;
    char reply[8];
    return recv(peer, reply, sizeof reply, 0) > 0 ? 8 : 0;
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
    _exit(code);
}();

// Starts this binary again as `what` and returns its exit code.
int RunOtherLaunch(const std::string& what) {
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
    if (posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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

TEST(OneCopyPerUser, AnotherUsersRequestIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    headless::Session session(FirstCopy);
    EXPECT_EQ(RunOtherLaunch("stranger"), 0);
    EXPECT_EQ(session.RaiseCount(), 0);
    EXPECT_EQ(RunOtherLaunch("second"), 0);  // and the listener still serves its own user
    EXPECT_EQ(session.RaiseCount(), 1);
}

TEST(OneCopyPerUser, LongNamesStillMakeAValidSocketName) {
    const std::string longTitle(300, 'x');
    const std::string name = RendezvousName(CLASS_NAME, longTitle);
    EXPECT_LT(name.size(), sizeof(sockaddr_un::sun_path));
    EXPECT_NE(name, RendezvousName(CLASS_NAME, longTitle + "y"));
    headless::Session session(
        [&] { return ListenForOtherLaunches(CLASS_NAME, longTitle) ? 0 : 1; });
    EXPECT_EQ(session.ExitCode(), 0);
    EXPECT_TRUE(OtherCopyRunning(CLASS_NAME, longTitle));
}

}  // namespace
