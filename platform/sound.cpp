// PlaySound(): finds a "WAVE" resource, decodes it once, and hands it to the back end,
// which plays it without waiting.
#include <map>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/resources.h"

namespace {

// Decoded clips by resource id. The resources are fixed for the life of the program,
// so a clip once decoded stays right.
std::map<int, SoundClip>& DecodedClips() {
    static std::map<int, SoundClip> clips;
    return clips;
}

}  // namespace

bool PlaySound(int id, Instance, std::uint32_t) {
    // Every call plays from the program's resources without waiting: the flags can ask
    // for nothing else here.
    auto& clips = DecodedClips();
    auto found = clips.find(id);
    if (found == clips.end()) {
        if (id < 0 || id > 0xFFFF) return false;
        std::optional<SoundClip> clip = DecodeWave(FindResource("WAVE", std::uint16_t(id)));
        if (!clip) return false;
        clip->id = id;
        found = clips.emplace(id, std::move(*clip)).first;
    }
    CurrentBackend().PlaySound(found->second);
    return true;
}
