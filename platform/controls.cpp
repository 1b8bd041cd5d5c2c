// The built-in controls: static text, picture, push button, auto check box and the
// drop-down combo box's field (its scrolling list is combo_list.cpp).
#include "platform/controls.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/combo_list.h"
#include "platform/drawing.h"
#include "platform/geometry.h"
#include "platform/keyboard.h"
#include "platform/look.h"
#include "platform/text.h"
#include "platform/window_table.h"

namespace {

constexpr int CLASS_BUTTON = 0x80;
constexpr int CLASS_STATIC = 0x82;
constexpr int CLASS_COMBO_BOX = 0x85;

constexpr std::uint32_t STATIC_KIND_MASK = 0x1F;
constexpr std::uint32_t STATIC_CENTER = 0x1;
constexpr std::uint32_t STATIC_RIGHT = 0x2;
constexpr std::uint32_t STATIC_BITMAP = 0xE;
constexpr std::uint32_t BUTTON_KIND_MASK = 0xF;
constexpr std::uint32_t BUTTON_CHECK_BOX = 0x2;
constexpr std::uint32_t BUTTON_AUTO_CHECK_BOX = 0x3;

constexpr int CHECK_BOX_SIZE = 13;

void SendCommand(const WindowRecord& control, std::uint32_t notification) {
    const Window window = HandleOf(control);
    SendMessage(control.parent, MSG_COMMAND,
                WParam(std::uint16_t(control.id)) | (WParam(notification) << 16), LParam(window));
}

// A dotted rectangle: every other pixel of its outline inverted, visible on any ground.
void DrawDottedFrame(Canvas& canvas, const Rect& r, const Rect& clip) {
    auto invert = [&](int x, int y) {
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom &&
            (x + y) % 2 == 0)
            canvas.At(x, y) ^= 0xFFFFFF;
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        invert(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        invert(r.right - 1, y);
    }
}

// ---- The kinds ---------------------------------------------------------------------------
// What each kind of control does with a tap and with a key, how it looks and how it shows
// the focus, one group of plain functions a kind, gathered in the table below.

bool IsPressKey(int key) {
    return key == KEY_RETURN || key == KEY_SPACE;
}

// A key that presses a control reaches it as a tap, so that the key does all the tap does.
bool PressByKey(const WindowRecord& control, bool pressed) {
    if (!pressed) return false;
    SendMessage(HandleOf(control), MSG_TAP, 0, 0);
    return true;
}

void NoFocusMark(Canvas&, const WindowRecord&, const Rect&, const Rect&) {}

// Static text and pictures answer taps and keys only when their style asks for it.
void TapStatic(WindowRecord& control) {
    if (control.style & STATIC_NOTIFY) SendCommand(control, NOTIFY_CLICKED);
}

bool KeyStatic(WindowRecord& control, int key) {
    return PressByKey(control, IsPressKey(key) && (control.style & STATIC_NOTIFY));
}

void DrawStaticText(Canvas& canvas, const WindowRecord& control, const Rect& rect,
                    const Rect& clip) {
    FillRect(canvas, rect, COLOUR_WHITE, clip);
    Rect textRect = rect;
    if (control.style & STYLE_BORDER) {
        FrameRect(canvas, rect, COLOUR_BLACK, clip);
        textRect = Rect{rect.left + 1 + 2, rect.top + 1 + 1, rect.right - 1 - 2, rect.bottom - 1};
    }
    const std::uint32_t kind = control.style & STATIC_KIND_MASK;
    const TextAlign align = kind == STATIC_CENTER  ? TextAlign::CENTER
                            : kind == STATIC_RIGHT ? TextAlign::RIGHT
                                                   : TextAlign::LEFT;
    DrawTextInRect(canvas, textRect, control.text, align, true, COLOUR_BLACK, clip);
}

void DrawPicture(Canvas& canvas, const WindowRecord& control, const Rect& rect, const Rect& clip) {
    if (const Canvas* pixels = BitmapPixels(control.image))
        CopyCanvas(canvas, rect.left, rect.top, *pixels, clip);
}

// The board's cursor: a picture's focus mark. A ring two pixels wide in black and white
// dashes, just inside the tile's own frame, shows on every tile, light or dark.
void DrawPictureCursor(Canvas& canvas, const WindowRecord&, const Rect& tile, const Rect& clip) {
    constexpr int INSET = 1, RING = 2, DASH = 2;
    const Rect r{tile.left + INSET, tile.top + INSET, tile.right - INSET, tile.bottom - INSET};
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const bool across = y < r.top + RING || y >= r.bottom - RING;
            const bool ring = across || x < r.left + RING || x >= r.right - RING;
            if (!ring || x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)
                continue;
            const int along = across ? x - r.left : y - r.top;
            canvas.At(x, y) = (along / DASH) % 2 == 0 ? COLOUR_BLACK : COLOUR_WHITE;
        }
    }
}

void TapPushButton(WindowRecord& control) {
    SendCommand(control, NOTIFY_CLICKED);
}

bool KeyPushButton(WindowRecord& control, int key) {
    return PressByKey(control, IsPressKey(key));
}

void DrawPushButton(Canvas& canvas, const WindowRecord& control, const Rect& rect,
                    const Rect& clip) {
    DrawRaisedFace(canvas, rect, clip);
    DrawLabel(canvas, Rect{rect.left + 2, rect.top, rect.right - 2, rect.bottom}, control.text,
              TextAlign::CENTER, COLOUR_BLACK, clip);
}

void DrawPushButtonMark(Canvas& canvas, const WindowRecord&, const Rect& rect, const Rect& clip) {
    DrawDottedFrame(canvas, Rect{rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3},
                    clip);
}

void TapCheckBox(WindowRecord& control) {
    if ((control.style & BUTTON_KIND_MASK) == BUTTON_AUTO_CHECK_BOX) {
        control.checked = !control.checked;
        MarkWindowDirty(HandleOf(control));
    }
    SendCommand(control, NOTIFY_CLICKED);
}

// Space ticks a check box; Enter is left to its dialog.
bool KeyCheckBox(WindowRecord& control, int key) {
    return PressByKey(control, key == KEY_SPACE);
}

void DrawTick(Canvas& canvas, const Rect& box, const Rect& clip) {
    // A bold check mark: a short stroke down to the right, then a long one up.
    const int x0 = box.left + 2, y0 = box.top + 2;
    for (int i = 0; i < 9; ++i) {
        const int y = i < 3 ? y0 + 4 + i : y0 + 6 - (i - 2);
        FillRect(canvas, Rect{x0 + i, y, x0 + i + 1, y + 3}, COLOUR_BLACK, clip);
    }
}

// The box stands at the control's left, centred on its height.
Rect CheckBoxOf(const Rect& rect) {
    const int size = std::min(CHECK_BOX_SIZE, rect.bottom - rect.top);
    const int top = rect.top + (rect.bottom - rect.top - size) / 2;
    return Rect{rect.left, top, rect.left + size, top + size};
}

void DrawCheckBox(Canvas& canvas, const WindowRecord& control, const Rect& rect, const Rect& clip) {
    FillRect(canvas, rect, COLOUR_WHITE, clip);
    const Rect box = CheckBoxOf(rect);
    FrameRect(canvas, box, COLOUR_BLACK, clip);
    if (control.checked) DrawTick(canvas, box, clip);
    DrawLabel(canvas, Rect{box.right + 4, rect.top, rect.right, rect.bottom}, control.text,
              TextAlign::LEFT, COLOUR_BLACK, clip);
}

// Round the box with a pixel to spare, reaching past a control cut to its box.
void DrawCheckBoxMark(Canvas& canvas, const WindowRecord& control, const Rect& rect,
                      const Rect& clip) {
    const Rect box = CheckBoxOf(rect);
    DrawDottedFrame(canvas, Rect{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2},
                    Intersect(VisibleClipOf(control.parent), clip));
}

void TapComboBox(WindowRecord& control) {
    OpenComboList(control);
}

// Alt+Down and F4 open the list, as do the plain arrows: a closed list has nothing else
// for them to do.
bool KeyComboBox(WindowRecord& control, int key) {
    if (key != KEY_F4 && key != KEY_DOWN && key != KEY_UP) return false;
    OpenComboList(control);
    return true;
}

void DrawComboField(Canvas& canvas, const WindowRecord& combo, const Rect& rect, const Rect& clip) {
    FillRect(canvas, rect, COLOUR_WHITE, clip);
    FrameRect(canvas, rect, COLOUR_BLACK, clip);
    const int height = rect.bottom - rect.top;
    const Rect button{rect.right - height, rect.top, rect.right, rect.bottom};
    DrawRaisedFace(canvas, button, clip);
    FillArrow(canvas, (button.left + button.right) / 2, (button.top + button.bottom) / 2, 7, true,
              COLOUR_BLACK, clip);
    const std::string& text = combo.selected >= 0 ? combo.items[combo.selected] : combo.text;
    const Rect textRect{rect.left + COMBO_TEXT_PADDING, rect.top, button.left - 1, rect.bottom};
    DrawLabel(canvas, textRect, text, TextAlign::LEFT, COLOUR_BLACK, Intersect(clip, textRect));
}

void DrawComboFieldMark(Canvas& canvas, const WindowRecord&, const Rect& rect, const Rect& clip) {
    const int height = rect.bottom - rect.top;
    DrawDottedFrame(
        canvas, Rect{rect.left + 2, rect.top + 2, rect.right - height - 1, rect.bottom - 2}, clip);
}

// One row a kind of control. Every row is whole, so the control procedure and the drawing
// call through it without asking which kind they hold.
struct ControlKind {
    WindowKind kind;
    // A tap on it (or a key that presses it).
    void (*tap)(WindowRecord& control);
    // A key while it has the focus: what it does, as its tap would; false when it does
    // nothing with the key, which then goes on to its dialog.
    bool (*key)(WindowRecord& control, int key);
    // Its face, in its screen rectangle.
    void (*draw)(Canvas& canvas, const WindowRecord& control, const Rect& rect, const Rect& clip);
    // Its focus mark, drawn over the face. The mark inverts pixels, so it must be drawn only
    // where the face or the parent under it was just repainted: `clip` is what is being
    // repainted of the parent.
    void (*focusMark)(Canvas& canvas, const WindowRecord& control, const Rect& rect,
                      const Rect& clip);
    // The styles that let a tap give it the focus, beside being a tab stop.
    std::uint32_t focusStyles;
};

constexpr ControlKind CONTROL_KINDS[] = {
    {WindowKind::STATIC_TEXT, TapStatic, KeyStatic, DrawStaticText, NoFocusMark, STATIC_NOTIFY},
    {WindowKind::PICTURE, TapStatic, KeyStatic, DrawPicture, DrawPictureCursor, STATIC_NOTIFY},
    {WindowKind::PUSH_BUTTON, TapPushButton, KeyPushButton, DrawPushButton, DrawPushButtonMark, 0},
    {WindowKind::CHECK_BOX, TapCheckBox, KeyCheckBox, DrawCheckBox, DrawCheckBoxMark, 0},
    {WindowKind::COMBO_BOX, TapComboBox, KeyComboBox, DrawComboField, DrawComboFieldMark, 0},
};

constexpr int FIRST_CONTROL = int(WindowKind::STATIC_TEXT);
constexpr int KIND_COUNT = int(std::size(CONTROL_KINDS));

constexpr bool RowsFollowTheKinds() {
    for (int row = 0; row < KIND_COUNT; ++row)
        if (CONTROL_KINDS[row].kind != WindowKind(FIRST_CONTROL + row)) return false;
    return IsControl(WindowKind(FIRST_CONTROL)) && !IsControl(WindowKind(FIRST_CONTROL - 1)) &&
           int(WindowKind::COMBO_BOX) == FIRST_CONTROL + KIND_COUNT - 1;
}
static_assert(RowsFollowTheKinds(), "one row of CONTROL_KINDS for each control kind, in order");

const ControlKind& KindOf(const WindowRecord& control) {
    if (!IsControl(control.kind)) PlatformFailure("a control procedure ran for a plain window");
    return CONTROL_KINDS[int(control.kind) - FIRST_CONTROL];
}

bool TakesFocus(const WindowRecord& control) {
    if (!control.enabled) return false;
    return (control.style & (STYLE_TABSTOP | KindOf(control).focusStyles)) != 0;
}

}  // namespace

bool ControlKindFor(int classAtom, std::string_view className, std::uint32_t style,
                    WindowKind* kind) {
    auto named = [&](const char* name) {
        if (className.size() != std::strlen(name)) return false;
        for (std::size_t i = 0; i < className.size(); ++i)
            if ((className[i] | 0x20) != (name[i] | 0x20)) return false;
        return true;
    };
    if (classAtom == CLASS_BUTTON || named("button")) {
        const std::uint32_t type = style & BUTTON_KIND_MASK;
        const bool check = type == BUTTON_CHECK_BOX || type == BUTTON_AUTO_CHECK_BOX;
        *kind = check ? WindowKind::CHECK_BOX : WindowKind::PUSH_BUTTON;
        return true;
    }
    if (classAtom == CLASS_STATIC || named("static")) {
        const bool picture = (style & STATIC_KIND_MASK) == STATIC_BITMAP;
        *kind = picture ? WindowKind::PICTURE : WindowKind::STATIC_TEXT;
        return true;
    }
    if (classAtom == CLASS_COMBO_BOX || named("combobox")) {
        *kind = WindowKind::COMBO_BOX;
        return true;
    }
    return false;
}

void TapMovesFocus(Window window) {
    const WindowRecord* record = FindWindow(window);
    if (record && IsControl(record->kind) && TakesFocus(*record)) SetFocus(window);
}

int ComboFieldHeight() {
    return TextLineHeight() + 6;
}

LResult ControlProc(Window control, std::uint32_t message, WParam wParam, LParam lParam) {
    WindowRecord* record = FindWindow(control);
    if (!record) return 0;
    WindowRecord& c = *record;
    switch (message) {
        case MSG_TAP:
            KindOf(c).tap(c);
            return 0;
        case MSG_KEY_DOWN:
            if (KindOf(c).key(c, int(wParam))) return 0;
            // A key the control does nothing with is its dialog's.
            return SendMessage(c.parent, message, wParam, lParam);
        case MSG_CHAR:
            return SendMessage(c.parent, message, wParam, lParam);
        case CHECKBOX_GET:
            return c.checked ? 1 : 0;
        case CHECKBOX_SET:
            if (c.kind == WindowKind::CHECK_BOX && c.checked != (wParam != 0)) {
                c.checked = wParam != 0;
                MarkWindowDirty(control);
            }
            return 0;
        case COMBO_ADD_ITEM: {
            if (c.kind != WindowKind::COMBO_BOX) return -1;
            if (int(c.items.size()) == COMBO_ITEM_CAPACITY)
                PlatformFailure("a combo box is full (COMBO_ITEM_CAPACITY)");
            const char* text = reinterpret_cast<const char*>(lParam);
            c.items.emplace_back(text ? text : "");
            MarkWindowDirty(control);
            return LResult(c.items.size() - 1);
        }
        case COMBO_GET_INDEX:
            return c.selected;
        case COMBO_GET_TEXT: {
            const int index = int(wParam);
            char* buffer = reinterpret_cast<char*>(lParam);
            if (index < 0 || index >= int(c.items.size()) || !buffer) return -1;
            // Cut on a character boundary so the buffer always holds valid UTF-8.
            const std::string& item = c.items[index];
            std::size_t length = std::min(item.size(), std::size_t(COMBO_TEXT_CAPACITY - 1));
            while (length > 0 && length < item.size() &&
                   (std::uint8_t(item[length]) & 0xC0) == 0x80)
                --length;
            std::memcpy(buffer, item.data(), length);
            buffer[length] = '\0';
            return LResult(length);
        }
        case COMBO_SELECT: {
            const int index = int(wParam);
            const int chosen = (index >= 0 && index < int(c.items.size())) ? index : -1;
            if (chosen != c.selected) {
                c.selected = chosen;
                MarkWindowDirty(control);
            }
            return chosen;
        }
        case PICTURE_SET_IMAGE: {
            if (c.kind != WindowKind::PICTURE || wParam != IMAGE_BITMAP) return 0;
            const Bitmap previous = c.image;
            MarkWindowDirty(control);  // the old picture's area, then the new one's
            c.image = Bitmap(std::uint32_t(lParam));
            if (const Canvas* pixels = BitmapPixels(c.image)) {
                c.rect.right = c.rect.left + pixels->width;
                c.rect.bottom = c.rect.top + pixels->height;
            }
            MarkWindowDirty(control);
            return LResult(previous);
        }
        default:
            return DefaultWindowProc(control, message, wParam, lParam);
    }
}

void DrawControl(Canvas& canvas, const WindowRecord& control, const Rect& rect, const Rect& clip,
                 const Rect& markClip) {
    const ControlKind& kind = KindOf(control);
    kind.draw(canvas, control, rect, clip);
    if (ShowsFocusMark(control)) kind.focusMark(canvas, control, rect, markClip);
}

// The controls' one piece of state is the open list.
void ResetControls() {
    ResetComboList();
}
