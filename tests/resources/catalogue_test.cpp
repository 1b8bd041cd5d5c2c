// The resource catalogue: every resource the game asks for, checked in the embedded blob.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/colour_sets.h"
#include "core/patterns.h"
#include "platform/resources.h"
#include "ui/completion_screen.h"

namespace {

// Ids are written as numbers on purpose: they are what the game and the resource script
// must agree on, so they are not taken from the id header the script itself uses.
enum class Kind { STRING, ICON_GROUP, MENU, MENU_BAR, DIALOG, BITMAP, SOUND };

// Which fields count depends on kind: a bitmap leaves rate and samples at 0, a sound leaves the
// size fields at 0, and the other kinds use just the id. An id is unique only within its kind: 102
// is both the menu and the menu bar record.
struct Entry {
    Kind kind;
    int id;
    int width = 0, height = 0, bitsPerPixel = 0;  // bitmaps
    int rate = 0, samples = 0;                    // sounds
};

// For the kinds that are checked by id alone; the size and sound fields keep their zero defaults.
Entry Other(Kind kind, int id) {
    return {kind, id};
}
// The depth defaults to 8 bits, so just the 4-bit pictures, 143 and 216, have to give it.
Entry Bitmap(int id, int width, int height, int bits = 8) {
    return {Kind::BITMAP, id, width, height, bits};
}
Entry Tile(int id) {
    return Bitmap(id, 20, 20);
}
Entry Preview(int id) {
    return Bitmap(id, 35, 35);
}
Entry Sound(int id, int rate, int samples) {
    // The initialiser is positional: the three zeros skip the bitmap fields so that rate and
    // samples land in theirs. A field added to Entry in front of them has to be added here too.
    return {Kind::SOUND, id, 0, 0, 0, rate, samples};
}
// Completion sounds run at 11025 Hz; lengths are catalogued in hundredths of a second
// and rounded to whole samples, halves up.
Entry Jingle(int id, int hundredths) {
    // Adding 50 before the integer division rounds halves up. Sound 157, at 86 hundredths, gives
    // 948150 + 50 = 948200, so 9482 samples for an exact 9481.5.
    return Sound(id, 11025, (hundredths * 11025 + 50) / 100);
}

// The one list that the existence, size and completeness tests below all walk. It holds 38 bitmaps
// and 23 sounds, and as the blob may hold no others of these two kinds, adding or removing such a
// resource means changing this list as well.
const std::vector<Entry> CATALOGUE = {
    Other(Kind::STRING, 1),
    Other(Kind::STRING, 2),
    Other(Kind::STRING, 3),
    Other(Kind::STRING, 40006),
    Other(Kind::STRING, 40010),
    Other(Kind::ICON_GROUP, 101),
    Other(Kind::MENU, 102),
    Other(Kind::MENU_BAR, 102),
    Other(Kind::DIALOG, 103),
    Other(Kind::DIALOG, 112),
    Other(Kind::DIALOG, 122),
    Other(Kind::DIALOG, 123),
    Other(Kind::DIALOG, 124),
    // Cell tiles: no hole, empty hole, the five marbles, the five selected marbles.
    Tile(104),
    Tile(105),
    Tile(106),
    Tile(107),
    Tile(108),
    Tile(109),
    Tile(111),
    Tile(132),
    Tile(135),
    Tile(137),
    Tile(139),
    Tile(141),
    Tile(160),
    // The hole a dragged marble would jump into.
    Tile(220),
    Preview(144),
    Preview(145),
    Preview(163),
    Preview(183),
    Preview(184),
    Preview(185),
    Preview(188),
    Preview(189),
    Preview(190),
    Preview(195),
    Preview(196),
    Preview(198),
    Preview(200),
    Preview(203),
    Preview(204),
    Bitmap(143, 240, 1, 4),    // separator
    Bitmap(147, 240, 45),      // banner
    Bitmap(162, 180, 26),      // author credit
    Bitmap(164, 73, 100),      // mascot
    Bitmap(165, 240, 80),      // About logo
    Bitmap(166, 129, 71),      // maker credit
    Bitmap(191, 240, 268),     // lost
    Bitmap(192, 240, 268),     // won
    Bitmap(216, 240, 320, 4),  // splash
    Sound(154, 11025, 624),
    Sound(182, 8000, 3868),
    Sound(153, 8000, 550),
    Jingle(155, 180),
    Jingle(156, 176),
    Jingle(157, 86),
    Jingle(158, 729),
    Jingle(148, 525),
    Jingle(212, 372),
    Jingle(213, 74),
    Jingle(214, 229),
    Jingle(215, 415),
    Jingle(205, 114),
    Jingle(159, 384),
    Jingle(149, 224),
    Jingle(150, 469),
    Jingle(151, 162),
    Jingle(152, 98),
    Jingle(206, 292),
    Jingle(207, 213),
    Jingle(208, 125),
    Jingle(209, 158),
    Jingle(210, 74),
};

// Returns copies in catalogue order. The vector is a temporary at its call sites, which is fine in
// a range-based for, since the loop keeps it alive until it ends.
std::vector<Entry> EntriesOf(Kind kind) {
    std::vector<Entry> out;
    std::copy_if(CATALOGUE.begin(), CATALOGUE.end(), std::back_inserter(out),
                 [kind](const Entry& e) { return e.kind == kind; });
    return out;
}

// Duplicates are kept, so an id entered twice for one kind in the catalogue makes the comparison
// with the blob's ids fail instead of passing unnoticed.
std::vector<int> SortedIds(const std::vector<Entry>& entries) {
    std::vector<int> ids;
    for (const Entry& e : entries) ids.push_back(e.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The counterpart of SortedIds for ids read from the blob: widened to int and sorted, so that both
// sides compare as the same type whatever order the blob lists them in.
std::vector<int> Sorted(const std::vector<std::uint16_t>& raw) {
    std::vector<int> ids(raw.begin(), raw.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Reads four little-endian bytes one at a time, so the pointer needs no alignment: 28 00 00 00 in
// hex gives 40. The top byte is made unsigned before its shift because a value of 0x80 or more
// moved up by 24 would not fit a signed int.
std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// Goes from the catalogue to the blob; NoOtherBitmapsOrSoundsExist goes the other way for two of
// the kinds. EXPECT is used throughout, so one run names all the missing resources.
TEST(Catalogue, EveryIdTheGameAsksForExistsAsItsKind) {
    for (const Entry& e : CATALOGUE) {
        // The largest id here, 40010, fits in 16 unsigned bits, so the cast loses nothing.
        const auto id = std::uint16_t(e.id);
        switch (e.kind) {
            case Kind::STRING:
                EXPECT_TRUE(LoadStringResource(e.id)) << "string " << e.id;
                break;
            case Kind::ICON_GROUP:
                EXPECT_TRUE(FindResource(RESOURCE_ICON_GROUP, id)) << "icon group " << e.id;
                break;
            case Kind::MENU:
                EXPECT_TRUE(FindResource(RESOURCE_MENU, id)) << "menu " << e.id;
                break;
            case Kind::MENU_BAR:
                // The menu bar is kept as raw data under the menu's own number, 102, so the two
                // are told apart by resource type alone.
                EXPECT_TRUE(FindResource(RESOURCE_RAW_DATA, id)) << "menu bar " << e.id;
                break;
            case Kind::DIALOG:
                EXPECT_TRUE(FindResource(RESOURCE_DIALOG, id)) << "dialog " << e.id;
                break;
            case Kind::BITMAP:
                EXPECT_TRUE(FindResource(RESOURCE_BITMAP, id)) << "bitmap " << e.id;
                break;
            case Kind::SOUND:
                EXPECT_TRUE(FindResource("WAVE", id)) << "sound " << e.id;
                break;
        }
    }
}

// Looks at each bitmap twice: the raw header for how it is stored, then the decoded picture for
// its size and depth. The ASSERTs end the whole test, not just the current bitmap, so entries
// after a broken one go unchecked in that run.
TEST(Catalogue, BitmapsAreUncompressedBottomUpPaletteImagesOfTheirSize) {
    for (const Entry& e : EntriesOf(Kind::BITMAP)) {
        SCOPED_TRACE("bitmap " + std::to_string(e.id));
        const ResourceBytes raw = FindResource(RESOURCE_BITMAP, std::uint16_t(e.id));
        // The header is 40 bytes long; this must hold before the reads at offsets 0, 8 and 16.
        ASSERT_GE(raw.size, 40u);
        EXPECT_EQ(U32(raw.data), 40u) << "header size";
        // The height is a signed field whose sign gives the row order: positive means the bottom
        // row is stored first. The cast matters, as an unsigned value would be above 0 for a
        // top-down picture too.
        EXPECT_GT(std::int32_t(U32(raw.data + 8)), 0) << "bottom-up";
        EXPECT_EQ(U32(raw.data + 16), 0u) << "compression";
        const auto bitmap = LoadBitmapResource(e.id);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->image.width, e.width);
        EXPECT_EQ(bitmap->image.height, e.height);
        EXPECT_EQ(bitmap->bitsPerPixel, e.bitsPerPixel);
    }
}

// Comparing whole sorted lists catches an extra, a missing and a repeated id alike.
TEST(Catalogue, NoOtherBitmapsOrSoundsExist) {
    EXPECT_EQ(Sorted(ResourceIds(RESOURCE_BITMAP)), SortedIds(EntriesOf(Kind::BITMAP)));
    EXPECT_EQ(Sorted(ResourceIds("WAVE")), SortedIds(EntriesOf(Kind::SOUND)));
}

TEST(Catalogue, SoundsAreMonoEightBitPcmOfTheirRateAndLength) {
    for (const Entry& e : EntriesOf(Kind::SOUND)) {
        SCOPED_TRACE("sound " + std::to_string(e.id));
        const ResourceBytes raw = FindResource("WAVE", std::uint16_t(e.id));
        // 12 bytes of RIFF header, 8 of chunk header and 16 of format fields make 36, which covers
        // the reads at 12 and 20 below.
        ASSERT_GE(raw.size, 36u);
        EXPECT_EQ(std::memcmp(raw.data + 12, "fmt ", 4), 0);
        EXPECT_EQ(U16(raw.data + 20), 1) << "PCM";
        const auto clip = DecodeWave(raw);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->bitsPerSample, 8);
        EXPECT_EQ(clip->rate, e.rate);
        // Mono 8-bit sound takes one byte per sample, so the data size can be compared directly
        // with the sample count.
        EXPECT_EQ(clip->data.size(), std::size_t(e.samples));
    }
}

// The sound of each outcome 1..10, as the catalogue assigns them.
constexpr int WON_BY_OUTCOME[10] = {155, 156, 157, 158, 148, 212, 213, 214, 215, 205};
constexpr int LOST_BY_OUTCOME[10] = {159, 149, 150, 151, 152, 206, 207, 208, 209, 210};

// Collects a (role, sound id) pair for each use, turns the list round into sound id to roles, and
// then asks that each sound in the blob has exactly one role and that no role names a sound
// outside it.
TEST(Catalogue, EachSoundPlaysForExactlyOneRole) {
    // Play sounds: selecting, putting down, jumping. The rest come from the game's own
    // outcome table.
    std::vector<std::pair<std::string, int>> roles = {
        {"select", 154}, {"put down", 182}, {"jump", 153}};
    for (int outcome = 1; outcome <= 10; ++outcome) {
        // Outcomes count from 1 and the arrays from 0: outcome 6 is at index 5, sound 212 when won
        // and 206 when lost.
        EXPECT_EQ(CompletionSound(outcome, true), WON_BY_OUTCOME[outcome - 1]) << outcome;
        EXPECT_EQ(CompletionSound(outcome, false), LOST_BY_OUTCOME[outcome - 1]) << outcome;
        roles.push_back({"won " + std::to_string(outcome), CompletionSound(outcome, true)});
        roles.push_back({"lost " + std::to_string(outcome), CompletionSound(outcome, false)});
    }
    std::map<int, std::vector<std::string>> rolesOf;
    for (const auto& [role, id] : roles) rolesOf[id].push_back(role);
    const std::vector<std::uint16_t> sounds = ResourceIds("WAVE");
    // Three play sounds and two for each of the ten outcomes.
    EXPECT_EQ(sounds.size(), 23u);
    for (const std::uint16_t id : sounds) {
        // Indexing the map adds an empty list for a sound that no role uses, so such a sound shows
        // up here with 0 roles.
        EXPECT_EQ(rolesOf[id].size(), 1u) << "sound " << id;
    }
    // Must come after the loop, which has put each sound of the blob into the map. Any surplus in
    // the map's size is then an id that came from a role alone.
    EXPECT_EQ(rolesOf.size(), sounds.size()) << "a role plays a sound that does not exist";
}

// The preview drawing rule: black outer ring, white inside, and the cell at row i, column j
// as a 2 x 2 square at (3j, 3i): red for a marble, black for an empty hole.
std::uint32_t PreviewPixel(const CellGrid& grid, int x, int y) {
    constexpr std::uint32_t BLACK = 0x000000, WHITE = 0xFFFFFF, RED = 0xFF0000;
    if (x == 0 || y == 0 || x == 34 || y == 34) return BLACK;
    // The cell at row 4, column 1 covers x 3 to 4 and y 12 to 13. Column x = 5 gives a remainder
    // of 2 and is the white gap before the next cell.
    const int row = y / 3, column = x / 3;
    // The row and column limits keep the margin inside the ring white: y = 1 falls in row 0 and y
    // = 33 in row 11, neither of which is a cell of the board.
    if (y % 3 == 2 || x % 3 == 2 || row < 1 || row > 10 || column < 1 || column > 10) return WHITE;
    switch (grid[row][column]) {
        case CELL_MARBLE:
            return RED;
        case CELL_EMPTY:
            return BLACK;
        default:
            return WHITE;
    }
}

TEST(Catalogue, PreviewsFollowTheDrawingRuleFromTheirPatterns) {
    InitPatternTable();
    std::vector<int> previewIds;
    for (const PatternChoice& choice : PatternChoiceTable) {
        SCOPED_TRACE(choice.name);
        previewIds.push_back(choice.previewBitmapId);
        // A copy, so the marbles put in below for picture 198 do not change the shared table.
        CellGrid grid = PatternTable[choice.number];
        if (choice.previewBitmapId == 198) {
            // Broken Heart's picture fills its fourth row although the board has no holes
            // at either end of it.
            ASSERT_EQ(grid[4][1], CELL_NONE);
            // The exception holds only while these two cells are no part of the board; if the
            // pattern changes, the test stops here instead of hiding the change.
            ASSERT_EQ(grid[4][10], CELL_NONE);
            // Makes PreviewPixel expect red squares at (3, 12) and (30, 12).
            grid[4][1] = grid[4][10] = CELL_MARBLE;
        }
        const auto bitmap = LoadBitmapResource(choice.previewBitmapId);
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->image.width, 35);
        ASSERT_EQ(bitmap->image.height, 35);
        int wrong = 0;
        for (int y = 0; y < 35; ++y) {
            for (int x = 0; x < 35; ++x) {
                const std::uint32_t want = PreviewPixel(grid, x, y);
                // The counter goes up only on a mismatch, because && stops at an equal pixel. It
                // counts all the wrong pixels but lets just the first five be reported, which
                // keeps a badly wrong picture from printing up to 1225 lines.
                if (bitmap->image.At(x, y) != want && wrong++ < 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << bitmap->image.At(x, y) << ", want " << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    std::sort(previewIds.begin(), previewIds.end());
    // The same 15 ids as the Preview entries of the catalogue, so each preview belongs to exactly
    // one pattern choice.
    EXPECT_EQ(previewIds, (std::vector<int>{144, 145, 163, 183, 184, 185, 188, 189, 190, 195, 196,
                                            198, 200, 203, 204}));
}

TEST(Catalogue, ColourSetsNameExistingTiles) {
    const char* names[] = {"Red Marbles", "Blue Marbles", "Lime Marbles", "Brown Marbles",
                           "Purple Marbles"};
    // One row per set: marble, selected marble, empty hole, with hole 105 shared by all five. Each
    // id is also a Tile entry, which is how its existence gets checked. The loop runs to
    // COLOUR_SET_COUNT, so a new set needs a row here and in names.
    const int ids[][3] = {
        {109, 141, 105}, {111, 132, 105}, {106, 135, 105}, {107, 137, 105}, {108, 139, 105}};
    for (int i = 0; i < COLOUR_SET_COUNT; ++i) {
        const ColourSet& set = ColourSetTable[i];
        EXPECT_STREQ(set.name, names[i]);
        EXPECT_EQ(set.marbleBitmapId, ids[i][0]);
        EXPECT_EQ(set.selectedMarbleBitmapId, ids[i][1]);
        EXPECT_EQ(set.emptyHoleBitmapId, ids[i][2]);
    }
}

TEST(Catalogue, StringsMenuAndMenuBarRecord) {
    const std::pair<int, const char*> strings[] = {
        {1, "Tarnovelle"}, {2, "Version 1.6"}, {3, "TARNOVELLE"}, {40006, "Help"}, {40010, "Game"}};
    for (const auto& [id, text] : strings) EXPECT_EQ(LoadStringResource(id), text) << id;

    const auto menu = LoadMenuResource(102);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 2u);
    // Each drop-down as (text, command) pairs; a separator is ("", 0).
    const std::vector<std::pair<std::string, int>> game = {
        {"New Game", 40012}, {"", 0}, {"Options", 40013}, {"", 0}, {"Exit", 40011}};
    const std::vector<std::pair<std::string, int>> help = {
        {"How To Play...", 40014}, {"", 0}, {"About Tarnovelle", 40007}};
    // Pairs each title with a pointer to its expected list; both lists are locals that outlive the
    // loop.
    const std::pair<const char*, const std::vector<std::pair<std::string, int>>*> dropDowns[] = {
        {"Game", &game}, {"Help", &help}};
    for (int m = 0; m < 2; ++m) {
        const MenuItemData& dropDown = (*menu)[m];
        EXPECT_EQ(dropDown.text, dropDowns[m].first);
        const auto& want = *dropDowns[m].second;
        // Stops on a length mismatch, since the loop below indexes the popup by the expected
        // length.
        ASSERT_EQ(dropDown.popup.size(), want.size()) << dropDown.text;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(dropDown.popup[i].text, want[i].first);
            EXPECT_EQ(dropDown.popup[i].id, want[i].second);
            // Checked in both directions: an entry with command 0 must be a separator, and one
            // with a real command, such as 40012, must not be.
            EXPECT_EQ(dropDown.popup[i].separator, want[i].second == 0);
        }
    }

    const ResourceBytes bar = FindResource(RESOURCE_RAW_DATA, 102);
    // 16 words of two bytes each.
    ASSERT_EQ(bar.size, 32u);
    const std::uint16_t words[16] = {102, 2,     65534, 40008, 4,  24,    40010, 0,
                                     0,   65534, 40004, 4,     24, 40006, 0,     1};
    // Word i starts at byte 2 * i. Words 6 and 13, at bytes 12 and 26, hold 40010 and 40006, the
    // same numbers as the strings "Game" and "Help" above.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(U16(bar.data + 2 * i), words[i]) << "word " << i;
}

// Follows the group's directory to each image: a 6-byte header with the image count at offset 4,
// then one 14-byte entry per image, whose last two bytes give the id of the icon resource holding
// the pixels.
TEST(Catalogue, IconGroupHoldsTwoOpaqueSixteenColourImages) {
    const ResourceBytes group = FindResource(RESOURCE_ICON_GROUP, 101);
    ASSERT_GE(group.size, 6u + 2 * 14);
    ASSERT_EQ(U16(group.data + 4), 2);
    // The directory order matters: the 16-pixel image has to come first.
    const int sizes[] = {16, 32};
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t* entry = group.data + 6 + 14 * i;
        EXPECT_EQ(entry[0], sizes[i]);
        EXPECT_EQ(entry[1], sizes[i]);
        EXPECT_EQ(U16(entry + 6), 4) << "bits per pixel";
        const ResourceBytes image = FindResource(RESOURCE_ICON, U16(entry + 12));
        ASSERT_TRUE(image);
        const int size = sizes[i];
        EXPECT_EQ(U32(image.data + 4), std::uint32_t(size));
        // An icon's header gives the height of colour rows and mask together, so the 16-pixel
        // image says 32.
        EXPECT_EQ(U32(image.data + 8), std::uint32_t(2 * size)) << "colour rows, then the mask";
        EXPECT_EQ(U16(image.data + 14), 4);
        // After the header, 16 colours and the 4-bit rows comes the 1-bit mask: all zero.
        const std::size_t colourRows = std::size_t((size * 4 + 31) / 32 * 4) * size;
        // Rows are padded to whole 4-byte units. At size 16 a mask row needs 2 bytes but takes 4,
        // giving 64 in all, while a colour row takes 8, giving 128. At size 32 the totals are 128
        // and 512.
        const std::size_t maskRows = std::size_t((size + 31) / 32 * 4) * size;
        const std::size_t maskStart = 40 + 16 * 4 + colourRows;
        // For size 16 the mask starts at 40 + 64 + 128 = 232 and the image ends at 296; for size
        // 32 these are 616 and 744. The exact match also keeps the scan below inside the data.
        ASSERT_EQ(image.size, maskStart + maskRows);
        EXPECT_TRUE(std::all_of(image.data + maskStart, image.data + image.size,
                                [](std::uint8_t b) { return b == 0; }))
            << "icon " << size << " is not fully opaque";
        const auto canvas = LoadIconImage(101, size);
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->width, size);
        EXPECT_EQ(canvas->At(0, 0), 0x000000u) << "the black frame";
    }
}

// What is expected of one template as a whole; ControlCase covers single controls.
struct DialogCase {
    int id;
    int width, height;
    std::size_t controls;
    std::uint32_t exStyle;
};

TEST(Catalogue, DialogTemplatesHaveTheirSizeFontAndControlCount) {
    // Template 112 has 105 controls: the hundred cells and the five that ControlCase looks up at
    // places 100 to 104.
    const DialogCase cases[] = {{103, 200, 199, 7, 0x80000000},
                                {112, 141, 152, 105, 0},
                                {122, 168, 153, 10, 0},
                                {123, 168, 153, 6, 0},
                                {124, 200, 199, 1, 0x80000000}};
    for (const DialogCase& c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.id));
        const auto dialog = ParseDialogTemplate(FindResource(RESOURCE_DIALOG, std::uint16_t(c.id)));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->x, 0);
        EXPECT_EQ(dialog->y, 0);
        EXPECT_EQ(dialog->width, c.width);
        EXPECT_EQ(dialog->height, c.height);
        EXPECT_EQ(dialog->items.size(), c.controls);
        EXPECT_EQ(dialog->exStyle, c.exStyle);
        EXPECT_EQ(dialog->fontName, "System");
        EXPECT_EQ(dialog->fontSize, 8);
        EXPECT_EQ(dialog->title, "");
        // The board screen is a pop-up with its own font, created hidden.
        if (c.id == 112) {
            EXPECT_EQ(dialog->style, 0x80000040u);
        }
    }
}

// Controls are found by place and not by id, because several controls in one template can share
// the id -1.
struct ControlCase {
    int dialog;
    std::size_t index;  // place in template order
    int id;
    int x, y, width, height;
    const char* text;     // nullptr for a picture
    int picture;          // bitmap id, or -1
    std::uint32_t style;  // 0: not checked here
};

TEST(Catalogue, DialogTemplatesPlaceTheirControlsExactly) {
    const ControlCase cases[] = {
        {103, 0, -1, 0, 0, 163, 49, nullptr, 165, 0},
        {103, 6, 1016, 0, 133, 135, 8, "-", -1, 0},
        {112, 100, -1, 9, 6, 38, 8, "Pieces Left:", -1, 0x50020000},
        {112, 101, 1109, 50, 6, 17, 8, "", -1, 0x50020000},
        {112, 102, -1, 73, 6, 28, 8, "Elapsed:", -1, 0x50020000},
        {112, 103, 1111, 104, 6, 26, 8, "", -1, 0x50020000},
        {112, 104, -1, 0, 18, 160, 1, nullptr, 143, 0x5000000E},
        {122, 1, 1104, 35, 64, 72, 65, "", -1, 0},
        {122, 2, 1107, 112, 59, 23, 22, nullptr, 144, 0},
        {122, 4, 1105, 35, 93, 72, 65, "", -1, 0},
        {122, 5, 1108, 116, 93, 13, 12, nullptr, 109, 0},
        {122, 7, 1106, 35, 119, 16, 12, "", -1, 0},
        {122, 8, -1, 2, 11, 160, 29, nullptr, 147, 0},
        {122, 9, -1, 17, 39, 104, 10, "Game Options", -1, 0},
        {123, 0, -1, 2, 11, 160, 28, nullptr, 147, 0},
        {123, 2, 1115, 2, 53, 134, 51, "", -1, 0},
        {123, 3, 1118, 88, 107, 48, 14, "Next >>", -1, 0},
        {123, 4, 1119, 2, 107, 48, 14, "<< Previous", -1, 0},
        {124, 0, 1119, 0, 0, 163, 49, "", -1, 0},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog) + " control " + std::to_string(c.index));
        const auto dialog =
            ParseDialogTemplate(FindResource(RESOURCE_DIALOG, std::uint16_t(c.dialog)));
        ASSERT_TRUE(dialog);
        // Guards the indexing below: a template with too few controls ends the test here.
        ASSERT_LT(c.index, dialog->items.size());
        const DialogItemData& item = dialog->items[c.index];
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.x, c.x);
        EXPECT_EQ(item.y, c.y);
        EXPECT_EQ(item.width, c.width);
        EXPECT_EQ(item.height, c.height);
        // A null text skips the comparison, whereas "" is compared and demands an empty text.
        if (c.text) {
            EXPECT_EQ(item.text, c.text);
        }
        // Compared for text controls too, which must give -1.
        EXPECT_EQ(item.textResourceId, c.picture);
        if (c.style) {
            EXPECT_EQ(item.style, c.style);
        }
    }
}

TEST(Catalogue, BoardTemplateHoldsTheHundredCellsRowByRow) {
    const auto dialog = ParseDialogTemplate(FindResource(RESOURCE_DIALOG, 112));
    ASSERT_TRUE(dialog);
    // The highest index used below is 10 * 9 + 10 - 1 = 99.
    ASSERT_GE(dialog->items.size(), 100u);
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            SCOPED_TRACE("cell " + std::to_string(row) + ", " + std::to_string(column));
            const DialogItemData& cell = dialog->items[std::size_t(10 * (row - 1) + column - 1)];
            // The ids run on without a gap from 1004 at row 1, column 2 to 1102 at row 10, column
            // 10. The first cell breaks the pattern: the formula would give 1003, but its id is
            // 1001.
            EXPECT_EQ(cell.id, row == 1 && column == 1 ? 1001 : 992 + 10 * row + column);
            // The step is 12 but a cell is 13 wide, so neighbours in a row overlap by one unit;
            // going down, step and height are both 12 and the rows just meet.
            EXPECT_EQ(cell.x, 9 + 12 * (column - 1));
            EXPECT_EQ(cell.y, 27 + 12 * (row - 1));
            EXPECT_EQ(cell.width, 13);
            EXPECT_EQ(cell.height, 12);
            EXPECT_EQ(cell.style, 0x5000010Eu);
            // Each cell starts with the empty-hole tile in the template, whatever the pattern.
            EXPECT_EQ(cell.textResourceId, 105);
        }
    }
}

}  // namespace
