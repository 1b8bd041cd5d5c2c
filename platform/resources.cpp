// The resource table: reads the compiled resource script linked into the executable.
#include "platform/resources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/byte_reader.h"

// These two symbols mark the blob's first byte and the byte after its last. Only their addresses
// matter; the difference is the size.
extern "C" const std::uint8_t embedded_resources_start[];
extern "C" const std::uint8_t embedded_resources_end[];

namespace {

// A resource type or name, or a dialog template's menu, class or text field: a number
// (0xFFFF n), or a string when `isNumber` is false (a lone 0 is the empty string).
struct NameOrNumber {
    // Tells which of the other two fields counts: `number` when true, `text` when false.
    bool isNumber = true;
    std::uint16_t number = 0;
    std::string text;
};

// Tells the two forms apart by the first word. Words FFFF 0002 give the number 2; words 0041 0000
// give the text "A". In the second case the word already read is the first character, hence the
// seek back.
NameOrNumber ReadNameOrNumber(Reader& reader) {
    NameOrNumber result;
    const std::size_t start = reader.Offset();
    if (reader.U16() == 0xFFFF) {
        result.number = reader.U16();
        return result;
    }
    reader.Seek(start);
    result.isNumber = false;
    result.text = reader.WideString();
    return result;
}

// `bytes` points into the blob and copies nothing, so what the finders return is good only as long
// as the blob is.
struct Entry {
    NameOrNumber type;
    NameOrNumber name;
    ResourceBytes bytes;
};

struct State {
    // The blob the readers read: the embedded one unless a fuzzer or test chose another.
    ResourceBytes chosenBlob;
    // Whether a reader went into the embedded blob since its pages were last let go.
    bool embeddedTouched = false;
};

// Built on first call, so it is ready for a caller that runs during start-up.
State& S() {
    static State state;
    return state;
}

ResourceBytes CurrentBlob() {
    // Only reads of the embedded blob set the flag. With a chosen blob ReleaseResourcePages has
    // nothing new to let go.
    State& s = S();
    if (s.chosenBlob) return s.chosenBlob;
    s.embeddedTouched = true;
    return EmbeddedResourceBlob();
}

// Visits every record of the .res blob until `visit` returns true.
template <typename Visit>
void ForEachEntry(Visit visit) {
    const ResourceBytes blob = CurrentBlob();
    Reader reader(blob.data, blob.size);
    // 32 bytes is the smallest record header: two sizes, a numbered type and name of four bytes
    // each, and 16 bytes of further fields. Anything shorter at the end can't be a record.
    while (reader.Ok() && reader.Remaining() >= 32) {
        const std::size_t recordStart = reader.Offset();
        const std::uint32_t dataSize = reader.U32();
        const std::uint32_t headerSize = reader.U32();
        Entry entry;
        entry.type = ReadNameOrNumber(reader);
        entry.name = ReadNameOrNumber(reader);
        // The sizes are compared with what is left, not added up, so huge values can't wrap past
        // the check; the header is tested first, so the second subtraction can't go below zero. At
        // least 8 bytes of header also means each round moves forward. A bad record ends the walk,
        // though the ones before it have been visited.
        if (!reader.Ok() || headerSize < 8 || headerSize > blob.size - recordStart ||
            dataSize > blob.size - recordStart - headerSize) {
            return;
        }
        // The data is found through the header's stated size, because the reader stops after the
        // name and the remaining header fields are not read.
        entry.bytes = {blob.data + recordStart + headerSize, dataSize};
        // A .res file opens with an empty record of type 0 that only marks the format, so visitors
        // don't get to see it.
        const bool emptyLead = dataSize == 0 && entry.type.isNumber && entry.type.number == 0;
        if (!emptyLead && visit(entry)) return;
        // Records start on 4-byte boundaries: one at 32 with a 32-byte header and 5 bytes of data
        // ends at 69, and the next starts at 72.
        reader.Seek(recordStart + headerSize + dataSize);
        reader.AlignTo4();
    }
}

// Ignores case for the letters a to z only, so "wave" matches "WAVE". A numbered type never
// matches a name.
bool SameTypeName(const NameOrNumber& type, std::string_view name) {
    if (type.isNumber || type.text.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
        if (upper(type.text[i]) != upper(name[i])) return false;
    }
    return true;
}

// The first match wins and ends the walk. The result stays empty when nothing matches, and records
// named by a string are passed over.
ResourceBytes Find(const auto& typeMatches, std::uint16_t id) {
    ResourceBytes found;
    ForEachEntry([&](const Entry& entry) {
        if (typeMatches(entry.type) && entry.name.isNumber && entry.name.number == id) {
            found = entry.bytes;
            return true;
        }
        return false;
    });
    return found;
}

// Returning false each time walks the whole blob, so the ids come in the blob's order and an id
// stored twice is listed twice.
std::vector<std::uint16_t> Ids(const auto& typeMatches) {
    std::vector<std::uint16_t> ids;
    ForEachEntry([&](const Entry& entry) {
        if (typeMatches(entry.type) && entry.name.isNumber) ids.push_back(entry.name.number);
        return false;
    });
    return ids;
}

// Decodes a bitmap-info header, colour table and pixels. An icon image stores its
// colour pixels over twice its height (the mask follows); `heightDivisor` says so.
std::optional<DecodedBitmap> DecodeDib(ResourceBytes bytes, int heightDivisor) {
    Reader reader(bytes.data, bytes.size);
    const std::uint32_t headerSize = reader.U32();
    const std::int32_t width = reader.S32();
    // Wider than the field, so that a top-down height of −2³¹ turns positive (and is
    // then refused as too large) instead of overflowing.
    std::int64_t height = reader.S32();
    reader.U16();  // planes
    const int bits = reader.U16();
    const std::uint32_t compression = reader.U32();
    reader.Skip(12);  // image size, resolution
    std::uint32_t coloursUsed = reader.U32();
    // Only uncompressed pixels are read, and the header must have at least the 40 bytes of fields
    // read above. It may be longer, which is why the seeks below go to `headerSize`.
    if (!reader.Ok() || headerSize < 40 || compression != 0) return std::nullopt;
    // A negative height means that the rows are stored from the top down; otherwise the bottom row
    // comes first.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    // An icon of 32 by 32 states a height of 64, which the divisor 2 brings back to 32.
    height /= heightDivisor;
    // The limit also bounds the memory taken: at most 4096 * 4 bytes a row and 4096 rows, 64 MiB
    // of pixels.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;

    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        const std::uint32_t maxColours = 1u << bits;
        // 0 stands for a full table, 16 colours at 4 bits. A larger count than the pixels can
        // index is cut to the same number.
        if (coloursUsed == 0 || coloursUsed > maxColours) coloursUsed = maxColours;
        reader.Seek(headerSize);
        for (std::uint32_t i = 0; i < coloursUsed; ++i) {
            // Each entry is four bytes, blue first, the last one unused but read to reach the next
            // entry. The result is laid out as 0xRRGGBB.
            const std::uint8_t b = reader.U8(), g = reader.U8(), r = reader.U8();
            reader.U8();
            palette.push_back((std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b);
        }
    } else {
        reader.Seek(headerSize);
    }
    // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32
    // * 4 gives 16 bytes.
    const std::size_t stride = ((std::size_t(width) * bits + 31) / 32) * 4;
    // The pixel loops below use raw pointers without further checks, so all the rows have to be
    // known to fit here.
    if (!reader.Ok() || reader.Remaining() < stride * std::size_t(height)) return std::nullopt;

    DecodedBitmap result;
    result.bitsPerPixel = bits;
    result.image = Canvas(width, int(height), 0);
    const std::uint8_t* pixels = reader.Here();
    for (int y = 0; y < height; ++y) {
        // For a bottom-up image 3 rows high, y = 0 reads stored row 2.
        const std::uint8_t* row = pixels + stride * std::size_t(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = 0;
            if (bits <= 8) {
                const int perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives a shift of 4
                // and x = 1 a shift of 0; at 1 bit, x = 0 gives 7.
                const int shift = 8 - bits * (x % perByte + 1);
                const std::uint32_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
                // The table may be shorter than the pixel values allow; an index past its end
                // becomes black.
                colour = index < palette.size() ? palette[index] : 0;
            } else {
                // Bytes are again blue, green, red. The fourth byte of a 32-bit pixel is ignored.
                const std::uint8_t* p = row + std::size_t(x) * (bits / 8);
                colour = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            }
            result.image.At(x, y) = colour;
        }
    }
    return result;
}

}  // namespace

ResourceBytes EmbeddedResourceBlob() {
    // Handing out the range doesn't mark the blob as touched; only CurrentBlob does that.
    return {embedded_resources_start,
            std::size_t(embedded_resources_end - embedded_resources_start)};
}

void UseResourceBlob(ResourceBytes blob) {
    // An empty blob brings the embedded one back. The bytes stay the caller's and must live as
    // long as resources are read from them.
    S().chosenBlob = blob;
}

void ReleaseResourcePages() {
    State& s = S();
    // Spares the system call when nothing was read since the last release.
    if (!s.embeddedTouched) return;
    s.embeddedTouched = false;
#ifndef __EMSCRIPTEN__
    // The blob is part of the executable's read-only image: its pages are clean copies of
    // the file, so dropping them from the process loses nothing, and a later reader maps
    // them again from the page cache. Whole pages inside the blob only: the program's own
    // constants may share the pages at its ends.
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Rounds the start up to a page boundary, and the line below rounds the end down. With pages
    // of 4096, a blob from 5000 to 20000 gives 8192 to 16384. The mask relies on the page size
    // being a power of two.
    const std::uintptr_t first =
        (reinterpret_cast<std::uintptr_t>(embedded_resources_start) + page - 1) & ~(page - 1);
    const std::uintptr_t last =
        reinterpret_cast<std::uintptr_t>(embedded_resources_end) & ~(page - 1);
    // A small blob may contain no whole page; then `last` is not above `first`, and the unsigned
    // length would be zero or wrap.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#endif
}

ResourceBytes FindResource(std::uint16_t type, std::uint16_t id) {
    return Find([type](const NameOrNumber& t) { return t.isNumber && t.number == type; }, id);
}

// For types named by a string, such as "WAVE"; the overload above matches only types stored as
// numbers.
ResourceBytes FindResource(std::string_view typeName, std::uint16_t id) {
    return Find([typeName](const NameOrNumber& t) { return SameTypeName(t, typeName); }, id);
}

std::vector<std::uint16_t> ResourceIds(std::uint16_t type) {
    return Ids([type](const NameOrNumber& t) { return t.isNumber && t.number == type; });
}

std::vector<std::uint16_t> ResourceIds(std::string_view typeName) {
    return Ids([typeName](const NameOrNumber& t) { return SameTypeName(t, typeName); });
}

std::optional<DecodedBitmap> DecodeBitmap(ResourceBytes bytes) {
    if (!bytes) return std::nullopt;
    return DecodeDib(bytes, 1);
}

std::optional<DecodedBitmap> LoadBitmapResource(int id) {
    // Checked before the cast, which would otherwise turn 65537 into 1 and load a different
    // resource.
    if (id < 0 || id > 0xFFFF) return std::nullopt;
    return DecodeBitmap(FindResource(RESOURCE_BITMAP, std::uint16_t(id)));
}

std::optional<Canvas> LoadIconImage(int groupId, int size) {
    if (groupId < 0 || groupId > 0xFFFF) return std::nullopt;
    const ResourceBytes group = FindResource(RESOURCE_ICON_GROUP, std::uint16_t(groupId));
    Reader reader(group.data, group.size);
    reader.U16();  // reserved
    const std::uint16_t kind = reader.U16();
    const std::uint16_t count = reader.U16();
    // Kind 1 is an icon group; a cursor group has the same layout with kind 2 and is refused.
    if (!group || !reader.Ok() || kind != 1) return std::nullopt;
    int bestId = -1, bestDistance = 1 << 30;
    for (int i = 0; i < count; ++i) {
        int width = reader.U8();
        // The width is stored in one byte, where 0 stands for 256.
        if (width == 0) width = 256;
        reader.Skip(11);  // height, colours, reserved, planes, bit count, byte count
        const std::uint16_t iconId = reader.U16();
        if (!reader.Ok()) return std::nullopt;
        const int distance = width > size ? width - size : size - width;
        // Strictly nearer, so on a tie the earlier entry stays: for size 24, widths 16 and 32 are
        // both 8 away and the first listed is used.
        if (distance < bestDistance) {
            bestDistance = distance;
            bestId = iconId;
        }
    }
    if (bestId < 0) return std::nullopt;
    // The image keeps its own size, which may differ from `size`, and its mask is not read. If the
    // chosen image can't be decoded, no other one is tried.
    auto image = DecodeDib(FindResource(RESOURCE_ICON, std::uint16_t(bestId)), 2);
    if (!image) return std::nullopt;
    return std::move(image->image);
}

std::optional<DialogTemplateData> ParseDialogTemplate(ResourceBytes bytes) {
    if (!bytes) return std::nullopt;
    Reader reader(bytes.data, bytes.size);
    DialogTemplateData dialog;
    if (reader.U16() != 1 || reader.U16() != 0xFFFF) return std::nullopt;  // extended layout only
    reader.U32();                                                          // help id
    dialog.exStyle = reader.U32();
    dialog.style = reader.U32();
    const int itemCount = reader.U16();
    dialog.x = reader.S16();
    dialog.y = reader.S16();
    dialog.width = reader.S16();
    dialog.height = reader.S16();
    // Neither value is kept, but both vary in length and have to be read to reach the title.
    ReadNameOrNumber(reader);  // menu
    ReadNameOrNumber(reader);  // class
    dialog.title = reader.WideString();
    constexpr std::uint32_t HAS_FONT = 0x40;
    // The font fields are present only with this style bit. Reading them without it would take the
    // first item's bytes for a font.
    if (dialog.style & HAS_FONT) {
        dialog.fontSize = reader.U16();
        reader.U16();  // weight
        reader.U8();   // italic
        reader.U8();   // character set
        dialog.fontName = reader.WideString();
    }
    for (int i = 0; i < itemCount && reader.Ok(); ++i) {
        // Each item starts on a 4-byte boundary, and the strings before it can end anywhere.
        reader.AlignTo4();
        DialogItemData item;
        reader.U32();  // help id
        item.exStyle = reader.U32();
        item.style = reader.U32();
        item.x = reader.S16();
        item.y = reader.S16();
        item.width = reader.S16();
        item.height = reader.S16();
        item.id = reader.S32();
        // A control's class is either a number for a built-in class or a name; the other field of
        // the item keeps its default.
        const NameOrNumber itemClass = ReadNameOrNumber(reader);
        if (itemClass.isNumber)
            item.classAtom = itemClass.number;
        else
            item.className = itemClass.text;
        const NameOrNumber text = ReadNameOrNumber(reader);
        if (text.isNumber)
            item.textResourceId = text.number;
        else
            item.text = text.text;
        // The inner call reads the length word first, then that many bytes are skipped.
        reader.Skip(reader.U16());  // creation data
        dialog.items.push_back(std::move(item));
    }
    // A template cut short is refused as a whole, so callers never see a dialog with some of its
    // items missing.
    if (!reader.Ok()) return std::nullopt;
    return dialog;
}

namespace {

// Reads menu items up to and including the one flagged as the last of its level.
bool ReadMenuItems(Reader& reader, std::vector<MenuItemData>& items, int depth) {
    constexpr std::uint16_t POPUP = 0x10, LAST = 0x80;
    // Depths 0 to 8 are read. The bound keeps malformed, endlessly nested data from exhausting the
    // stack.
    if (depth > 8) return false;
    while (reader.Ok()) {
        const std::uint16_t flags = reader.U16();
        MenuItemData item;
        // A popup has no id word: its text comes straight after the flags, followed by its own
        // items, which the recursive call reads up to their last one.
        if (flags & POPUP) {
            item.text = reader.WideString();
            if (!ReadMenuItems(reader, item.popup, depth + 1)) return false;
        } else {
            item.id = reader.U16();
            item.text = reader.WideString();
            // A separator has no flag of its own here; it is an item with id 0 and no text.
            item.separator = item.id == 0 && item.text.empty();
        }
        if (!reader.Ok()) return false;
        items.push_back(std::move(item));
        // Tested after the item is stored, since the flagged item belongs to the menu too. `flags`
        // is local to each level, so the end of a popup doesn't end its parent.
        if (flags & LAST) return true;
    }
    // The data ran out before an item was flagged as the last, so the menu is incomplete.
    return false;
}

}  // namespace

std::optional<std::vector<MenuItemData>> LoadMenuResource(int id) {
    if (id < 0 || id > 0xFFFF) return std::nullopt;
    const ResourceBytes bytes = FindResource(RESOURCE_MENU, std::uint16_t(id));
    if (!bytes) return std::nullopt;
    Reader reader(bytes.data, bytes.size);
    if (reader.U16() != 0) return std::nullopt;  // the plain menu layout only
    // The second header word gives the number of bytes to pass over before the first item.
    reader.Skip(reader.U16());
    std::vector<MenuItemData> items;
    if (!ReadMenuItems(reader, items, 0)) return std::nullopt;
    return items;
}

std::optional<std::string> LoadStringResource(int id) {
    if (id < 0 || id > 0xFFFF) return std::nullopt;
    // Strings live in blocks of sixteen, each a length-prefixed UTF-16 run.
    const ResourceBytes block = FindResource(RESOURCE_STRING, std::uint16_t(id / 16 + 1));
    if (!block) return std::nullopt;
    Reader reader(block.data, block.size);
    for (int i = 0; i < 16 && reader.Ok(); ++i) {
        const std::uint16_t length = reader.U16();
        if (i == id % 16) {
            // A block always has sixteen places, and those without a string have length 0, so an
            // empty string counts as missing.
            if (length == 0) return std::nullopt;
            std::u16string wide;
            for (int k = 0; k < length; ++k) wide.push_back(char16_t(reader.U16()));
            if (!reader.Ok()) return std::nullopt;
            return Reader::ToUtf8(wide);
        }
        // The length counts UTF-16 units of two bytes each. Earlier strings must be passed one by
        // one, as a block has no table of offsets.
        reader.Skip(std::size_t(length) * 2);
    }
    return std::nullopt;
}

std::optional<SoundClip> DecodeWave(ResourceBytes bytes) {
    // The 12 bytes are "RIFF", a size and "WAVE"; the comparisons below read them directly,
    // without the reader's checks.
    if (!bytes || bytes.size < 12) return std::nullopt;
    Reader reader(bytes.data, bytes.size);
    if (std::memcmp(bytes.data, "RIFF", 4) != 0 || std::memcmp(bytes.data + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    reader.Seek(12);
    SoundClip clip;
    bool haveFormat = false, haveData = false;
    // 8 bytes are a chunk's tag and size, and the tag is copied straight from memory. The loop
    // ends at the first "data" chunk, so a "fmt " chunk that comes after it is not found and the
    // clip is refused.
    while (reader.Ok() && reader.Remaining() >= 8 && !haveData) {
        char tag[4];
        std::memcpy(tag, reader.Here(), 4);
        reader.Skip(4);
        const std::uint32_t size = reader.U32();
        if (!reader.Ok() || size > reader.Remaining()) return std::nullopt;
        // Chunks are padded to an even length, and the size leaves the padding out: a chunk of 5
        // bytes takes up 6.
        const std::size_t next = reader.Offset() + size + (size & 1);
        if (std::memcmp(tag, "fmt ", 4) == 0) {
            const std::uint16_t format = reader.U16();
            clip.channels = reader.U16();
            clip.rate = int(reader.U32());
            reader.Skip(6);  // byte rate, block align
            clip.bitsPerSample = reader.U16();
            // Format 1 is plain PCM. Only mono or stereo at 8 or 16 bits gets through, so users of
            // the clip need to handle just those.
            if (format != 1 || clip.channels < 1 || clip.channels > 2 || clip.rate <= 0 ||
                (clip.bitsPerSample != 8 && clip.bitsPerSample != 16)) {
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(tag, "data", 4) == 0) {
            clip.data.assign(reader.Here(), reader.Here() + size);
            haveData = true;
        }
        // Going to `next` passes over unknown chunks and extra format fields. The last chunk's
        // padding byte may be absent, hence the limit at the end of the data.
        reader.Seek(std::min(next, bytes.size));
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return clip;
}

std::optional<MenuBarRecord> ParseMenuBarRecord(ResourceBytes bytes) {
    // A header (menu, button count), then seven words a button: picture, command, state,
    // style, label string, reserved, drop-down index.
    constexpr std::size_t BUTTON_WORDS = 7;
    Reader reader(bytes.data, bytes.size);
    MenuBarRecord record;
    record.menuId = reader.U16();
    const std::uint16_t count = reader.U16();
    // Checks the room for all the buttons at once, 14 bytes each, so two buttons need 28. The loop
    // can then read without checks of its own.
    if (!bytes || !reader.Ok() || reader.Remaining() < count * BUTTON_WORDS * 2)
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        MenuBarRecord::Button button;
        button.picture = reader.U16();
        button.command = reader.U16();
        reader.Skip(4);  // state, style
        button.labelId = reader.U16();
        reader.Skip(2);
        button.dropDown = reader.U16();
        record.buttons.push_back(button);
    }
    return record;
}
