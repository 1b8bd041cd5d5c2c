// One copy per browser profile is the page's to keep (web/page.js takes a Web Lock
// before it starts the program), so in the browser the program itself never meets
// another copy: nothing to listen for, nothing to find.
#include "platform/single_instance.h"

namespace {

std::string rendezvousTag;

}  // namespace

bool ListenForOtherLaunches(std::string_view, std::string_view, std::string*) {
    return true;
}

Launch ClaimOrRaiseFirstCopy(std::string_view, std::string_view, std::string*) {
    return Launch::FIRST;
}

bool OtherCopyRunning(std::string_view, std::string_view) {
    return false;
}

bool AskOtherCopyToRaise(std::string_view, std::string_view, std::string* error) {
    if (error != nullptr) *error = "the page keeps one copy of the game";
    return false;
}

void StopListening() {}

void SetRendezvousTag(std::string tag) {
    rendezvousTag = std::move(tag);
}

std::string RendezvousTag() {
    return rendezvousTag;
}

std::string RendezvousDirectory(std::string* error) {
    if (error != nullptr) *error = "a page has no runtime directory";
    return {};
}

std::string RendezvousPath(std::string_view, std::string_view) {
    return {};
}
