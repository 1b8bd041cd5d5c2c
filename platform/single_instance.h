// One copy per user: a rendezvous through which a second launch finds the first copy
// and asks it to bring its window forward. Nothing is written to disk.
#pragma once

#include <string>
#include <string_view>

// Starts answering other launches of this class and title on a thread of its own; a
// request to come forward reaches the back end as a RAISE event. False when another
// process holds the rendezvous already (or it cannot be made).
bool ListenForOtherLaunches(std::string_view className, std::string_view title);
// Whether a copy run by this user listens under this class and title.
bool OtherCopyRunning(std::string_view className, std::string_view title);
// Asks that copy to come forward; true once it has taken the request.
bool AskOtherCopyToRaise(std::string_view className, std::string_view title);
void StopListening();
// Separates the rendezvous of test runs from the real program's and from each other;
// empty for the real name.
void SetRendezvousTag(std::string tag);
std::string RendezvousTag();
// The abstract socket's name (without its leading zero byte), for tests and for
// looking at with `ss -xl`.
std::string RendezvousName(std::string_view className, std::string_view title);
