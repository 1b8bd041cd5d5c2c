// A libFuzzer target over the resource readers: the input is read as a whole compiled
// resource blob through every reader, and on its own as a bitmap, a dialog template, a
// sound and a menu-bar record. The same file, linked with replay_main.cpp, replays the
// corpus in every build.
#include <cstddef>
#include <cstdint>

#include "platform/resources.h"

namespace {

void ReadEverythingInTheBlob() {
    for (std::uint16_t id : ResourceIds(RESOURCE_BITMAP)) LoadBitmapResource(id);
    for (std::uint16_t id : ResourceIds(RESOURCE_ICON_GROUP)) {
        LoadIconImage(id, 16);
        LoadIconImage(id, 32);
    }
    for (std::uint16_t id : ResourceIds(RESOURCE_DIALOG))
        ParseDialogTemplate(FindResource(RESOURCE_DIALOG, id));
    for (std::uint16_t id : ResourceIds(RESOURCE_MENU)) LoadMenuResource(id);
    // A string block n holds the strings 16 (n − 1) to 16 (n − 1) + 15.
    for (std::uint16_t block : ResourceIds(RESOURCE_STRING))
        for (int i = 0; i < 16; ++i) LoadStringResource((block - 1) * 16 + i);
    for (std::uint16_t id : ResourceIds("WAVE")) DecodeWave(FindResource("WAVE", id));
    for (std::uint16_t id : ResourceIds(RESOURCE_RAW_DATA))
        ParseMenuBarRecord(FindResource(RESOURCE_RAW_DATA, id));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ResourceBytes bytes{data, size};
    if (!bytes) return 0;
    UseResourceBlob(bytes);
    ReadEverythingInTheBlob();
    UseResourceBlob({});

    DecodeBitmap(bytes);
    ParseDialogTemplate(bytes);
    DecodeWave(bytes);
    ParseMenuBarRecord(bytes);
    return 0;
}
