// One copy per user: a rendezvous through which a second launch finds the first copy
// and asks it to bring its window forward. It lives in the user's own runtime directory,
// which no other user can enter; every wait on it is bounded.
#pragma once

#include <string>
#include <string_view>

// Starts answering other launches of this class and title on a thread of its own; a
// request to come forward reaches the back end as a RAISE event. False, with the reason
// in `error`, when another copy holds the rendezvous or it cannot be made.
bool ListenForOtherLaunches(std::string_view className, std::string_view title,
                            std::string* error = nullptr);
// A launch's first step: takes the rendezvous's lock for this class and title and starts
// listening at once, so that of launches made together exactly one becomes the game; or,
// when another copy holds it, asks that copy to come forward. A copy that is closing lets
// go of the rendezvous before its window goes, and the launch (waiting for that, bounded)
// takes its place: a relaunch during Exit still finds a game.
// FIRST: this launch is the game. OTHER_COPY_CAME_FORWARD: another copy did, and stays.
// OTHER_COPY_SILENT: another copy holds it but did not come forward (it is stopped, or
// did not answer in time); the line for the player is in `error`. NO_GUARD: there is no
// usable rendezvous; the line why is on stderr.
enum class Launch { FIRST, OTHER_COPY_CAME_FORWARD, OTHER_COPY_SILENT, NO_GUARD };
Launch ClaimOrRaiseFirstCopy(std::string_view className, std::string_view title,
                             std::string* error);
// Whether a copy run by this user holds the rendezvous of this class and title.
bool OtherCopyRunning(std::string_view className, std::string_view title);
// Asks that copy to come forward; true once it confirmed. False when there is none, or
// when it did not answer in time, with a line for the player in `error`.
bool AskOtherCopyToRaise(std::string_view className, std::string_view title,
                         std::string* error = nullptr);
// Stops answering and lets go of the rendezvous, so that a launch from now on takes it:
// called as soon as the program starts to close, before its window goes.
void StopListening();
// Separates the rendezvous of test runs from the real program's and from each other;
// empty for the real name.
void SetRendezvousTag(std::string tag);
std::string RendezvousTag();
// The directory that holds the rendezvous: $XDG_RUNTIME_DIR, or ~/.cache/runtime (made
// if missing) when that is unset; used only when it is a directory of this user's that
// no one else may enter (mode 0700), and no other user can move it or a directory above
// it away. Empty, with the reason in `error`, otherwise; nothing is made then.
std::string RendezvousDirectory(std::string* error = nullptr);
// The socket's path (in the directory above), for tests and for looking at with `ss -xl`.
std::string RendezvousPath(std::string_view className, std::string_view title);
