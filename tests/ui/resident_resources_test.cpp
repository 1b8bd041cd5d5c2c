// The embedded resources at rest: a program waiting for input keeps none of their pages
// mapped, whatever it read on the way, and what it reads later still reads the same.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/resources.h"
#include "tests/ui/screens_fixture.h"

namespace game_test {
namespace {

// How many whole pages of `bytes` this process has mapped, by the "present" bit of
// /proc/self/pagemap: a page of the executable still in the page cache but no longer
// mapped here does not count. -1 when the map cannot be read.
int MappedPages(ResourceBytes bytes) {
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(bytes.data) + page - 1) / page;
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(bytes.data) + bytes.size) / page;
    const int map = open("/proc/self/pagemap", O_RDONLY);
    if (map < 0) return -1;
    int mapped = 0;
    for (std::uintptr_t number = first; number < last; ++number) {
        std::uint64_t entry = 0;
        if (pread(map, &entry, sizeof entry, off_t(number * sizeof entry)) != sizeof entry) {
            mapped = -1;
            break;
        }
        if (entry >> 63) ++mapped;
    }
    close(map);
    return mapped;
}

class ResidentResourcesTest : public ScreensTest {};

TEST_F(ResidentResourcesTest, AProgramAtRestKeepsNoPageOfItsResources) {
    const ResourceBytes blob = EmbeddedResourceBlob();
    ASSERT_GT(blob.size, 64u * 1024);
    ASSERT_GE(MappedPages(blob), 0) << "/proc/self/pagemap cannot be read";
    // Each step reads resources of its own: the title's pictures and the menu bar, the
    // board's, a sound, a dialog's template and previews.
    EXPECT_EQ(MappedPages(blob), 0) << "at rest on the splash";
    TapSplash();
    EXPECT_EQ(MappedPages(blob), 0) << "at rest on the title";
    StartGame();
    session().ClearSounds();
    TapCellOnScreen(5, 4);  // picks a marble up, with its sound
    ASSERT_EQ(session().SoundIds().size(), 1u);
    EXPECT_EQ(MappedPages(blob), 0) << "at rest after a sound";
    GameMenu(OPTIONS_ITEM_Y);
    ASSERT_NE(FrontControl(IDC_PATTERN_BOX), Window::NONE);
    EXPECT_EQ(MappedPages(blob), 0) << "at rest in Options";
}

TEST_F(ResidentResourcesTest, AResourceReadAfterItsPagesWereLetGoReadsTheSame) {
    // The longest sound, which spans whole pages.
    ResourceBytes sound;
    std::uint16_t id = 0;
    for (std::uint16_t each : ResourceIds("WAVE")) {
        if (const ResourceBytes bytes = FindResource("WAVE", each); bytes.size > sound.size) {
            sound = bytes;
            id = each;
        }
    }
    ASSERT_GT(sound.size, 16u * 1024);
    const std::vector<std::uint8_t> before(sound.data, sound.data + sound.size);
    ASSERT_GT(MappedPages(sound), 0);

    ReleaseResourcePages();
    EXPECT_EQ(MappedPages(sound), 0);
    const ResourceBytes again = FindResource("WAVE", id);
    ASSERT_EQ(again.data, sound.data);
    EXPECT_EQ(std::vector<std::uint8_t>(again.data, again.data + again.size), before);
    EXPECT_GT(MappedPages(sound), 0);
}

}  // namespace
}  // namespace game_test
