// Which back end the platform talks to: the program's own, or one a test installed.
#include "platform/backend.h"

#include <mutex>

namespace {

// The listener thread of the single-instance guard reaches the back end too, so the
// choice is read under a lock; the back end itself stays alive until the next install.
std::mutex backendMutex;
std::unique_ptr<Backend> installedBackend;
// Never destroyed by the exit handlers: a back end may hold a connection that is already
// dead when the process exits (a lost display ends the process with exit()), and
// closing it from there could wait forever. The system reclaims everything at exit.
std::unique_ptr<Backend>& defaultBackend = *new std::unique_ptr<Backend>;

}  // namespace

Backend& CurrentBackend() {
    std::lock_guard lock(backendMutex);
    if (installedBackend) return *installedBackend;
    // Making a back end opens nothing yet: it opens the display only when the first
    // window is made, so a launch that just hands over to another copy never needs one.
    if (!defaultBackend) defaultBackend = MakeDefaultBackend();
    return *defaultBackend;
}

void InstallBackend(std::unique_ptr<Backend> backend) {
    std::unique_ptr<Backend> oldInstalled, oldDefault;
    {
        std::lock_guard lock(backendMutex);
        oldInstalled = std::move(installedBackend);
        installedBackend = std::move(backend);
        // Back to the default state: the program's own back end, if made earlier,
        // closes its window and audio now, and the next one starts afresh.
        oldDefault = std::move(defaultBackend);
    }
    // Destroyed outside the lock: a back end's destructor may wait for other threads.
}
