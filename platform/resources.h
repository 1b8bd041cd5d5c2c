// The resource table: finds resources by type and number in the compiled resource
// script embedded in the executable, and decodes bitmaps, templates, menus and sounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"
#include "canvas.h"

// Standard resource type numbers.
constexpr std::uint16_t RESOURCE_BITMAP = 2;
constexpr std::uint16_t RESOURCE_ICON = 3;
constexpr std::uint16_t RESOURCE_MENU = 4;
constexpr std::uint16_t RESOURCE_DIALOG = 5;
constexpr std::uint16_t RESOURCE_STRING = 6;
constexpr std::uint16_t RESOURCE_RAW_DATA = 10;
constexpr std::uint16_t RESOURCE_ICON_GROUP = 14;

struct ResourceBytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// The .res blob linked into the executable (see embed_resources.S).
ResourceBytes EmbeddedResourceBlob();

// Lets go of the embedded blob's pages that readers touched since the last call, so that
// a program at rest keeps only what it decoded. Cheap when nothing was read; the loop
// calls it before it sleeps.
void ReleaseResourcePages();

// Points every reader below at another blob in the same layout (a fuzzer's input, say);
// empty bytes go back to the embedded one.
void UseResourceBlob(ResourceBytes blob);

ResourceBytes FindResource(std::uint16_t type, std::uint16_t id);
ResourceBytes FindResource(std::string_view typeName, std::uint16_t id);
// Every numeric id present under a numeric or named type, in file order.
std::vector<std::uint16_t> ResourceIds(std::uint16_t type);
std::vector<std::uint16_t> ResourceIds(std::string_view typeName);

// A device-independent bitmap (no file header), 4 or 8 bits with a colour table.
struct DecodedBitmap {
    Canvas image;
    int bitsPerPixel = 0;
};
std::optional<DecodedBitmap> DecodeBitmap(ResourceBytes bytes);
std::optional<DecodedBitmap> LoadBitmapResource(int id);

// The nearest image of an icon group to `size` pixels square.
std::optional<Canvas> LoadIconImage(int groupId, int size);

struct DialogItemData {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    int id = -1;
    int classAtom = 0;      // 0x80 button, 0x81 edit, 0x82 static, 0x85 combo box; 0 when named
    std::string className;  // when given by name, e.g. "Static"
    std::string text;
    int textResourceId = -1;  // a picture's bitmap, when the text is an ordinal
};

struct DialogTemplateData {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string title;
    std::string fontName;
    int fontSize = 0;
    std::vector<DialogItemData> items;
};
std::optional<DialogTemplateData> ParseDialogTemplate(ResourceBytes bytes);

struct MenuItemData {
    std::string text;
    int id = 0;
    bool separator = false;
    std::vector<MenuItemData> popup;  // the items of a drop-down menu
};
// The top-level entries of a menu resource, each normally a drop-down menu.
std::optional<std::vector<MenuItemData>> LoadMenuResource(int id);

std::optional<std::string> LoadStringResource(int id);

// A complete RIFF WAVE file of PCM samples.
std::optional<SoundClip> DecodeWave(ResourceBytes bytes);

// The shell's menu-bar record: the menu its buttons open, and the buttons.
struct MenuBarRecord {
    struct Button {
        std::uint16_t picture = 0;  // 0xFFFE for a text button
        std::uint16_t command = 0;
        std::uint16_t labelId = 0;   // the string shown
        std::uint16_t dropDown = 0;  // which drop-down menu of the menu it opens
    };
    std::uint16_t menuId = 0;
    std::vector<Button> buttons;
};
std::optional<MenuBarRecord> ParseMenuBarRecord(ResourceBytes bytes);
