// Drawing: surfaces, shared bitmaps, block copies, text in rectangles, and the few shapes
// the controls and the shell are drawn with.
#include "platform/drawing.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "platform/geometry.h"
#include "platform/look.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "platform/window_table.h"

namespace {

// One slot of the fixed surface table. Slots are reused, so a handle carries the serial as well as
// the slot.
struct SurfaceRecord {
    bool used = false;
    std::uint32_t serial = 0;
    bool onScreen = false;  // a paint surface; otherwise a memory surface holding a bitmap
    // Where the surface's own (0, 0) lies on the screen; `clip` is in screen coordinates too. A
    // memory surface has zeros for both.
    int originX = 0, originY = 0;
    Rect clip{0, 0, 0, 0};
    // Read only for memory surfaces, as the source of a BlockCopy.
    Bitmap selected = Bitmap::NONE;
};

// Bitmap handles are the resource id above this base: every caller of LoadBitmap with one
// id shares one decoded image, which lives until the platform shuts down.
constexpr std::uint32_t BITMAP_HANDLE_BASE = 0x10000;
// Except pictures of more pixels than this (the splash, the won and lost pictures): each
// would hold most of a screen's worth of memory for a picture shown once or seldom, so it
// is decoded when drawn and let go when the composition that drew it ends.
constexpr int KEPT_PICTURE_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT / 4;
constexpr Brush WHITE_BRUSH = Brush(1);
constexpr Instance PROGRAM_INSTANCE = Instance(1);

constexpr Rect WHOLE_SCREEN{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

struct State {
    Canvas screen{SCREEN_WIDTH, FRAME_HEIGHT};  // the screen, and the button bar below
    bool composing = false;
    // Limits every drawing on the screen canvas, even between compositions. It starts without the
    // button bar's rows, so nothing reaches those until SetComposing gives a larger area.
    Rect composeClip = WHOLE_SCREEN;
    std::array<SurfaceRecord, SURFACE_CAPACITY> surfaces;
    std::uint32_t nextSerial = 1;
    // Decides which bitmap handles are valid. An id stays here after its pixels are dropped from
    // `bitmaps`, and BitmapPixels then decodes them again.
    std::set<int> bitmapIds;        // every bitmap loaded, by resource id
    std::map<int, Canvas> bitmaps;  // those decoded now
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

// Null for a handle that is even, out of range, or from an earlier use of the slot: rebuilding the
// handle from the slot and its present serial must give the same value.
SurfaceRecord* FindSurface(Surface surface) {
    const std::uint32_t handle = std::uint32_t(surface);
    const int slot = HandleSlot(handle);
    if (!(handle & 1u) || slot >= SURFACE_CAPACITY) return nullptr;
    SurfaceRecord& record = S().surfaces[slot];
    if (!record.used || MakeHandle(slot, record.serial) != handle) return nullptr;
    return &record;
}

// Takes the lowest free slot. A full table ends in PlatformFailure and not in an empty handle, so
// callers have no failure to check for.
Surface NewSurface(bool onScreen, int originX, int originY, const Rect& clip) {
    State& s = S();
    for (int slot = 0; slot < SURFACE_CAPACITY; ++slot) {
        SurfaceRecord& record = s.surfaces[slot];
        if (record.used) continue;
        record =
            SurfaceRecord{true, s.nextSerial++, onScreen, originX, originY, clip, Bitmap::NONE};
        return Surface(MakeHandle(slot, record.serial));
    }
    PlatformFailure("the surface table is full (SURFACE_CAPACITY): a surface is not deleted");
}

// A UTF-8 string cut to at most `characters` code points.
std::string CutToCharacters(const std::string& text, int characters) {
    std::size_t end = 0;
    for (int count = 0; end < text.size() && count < characters; ++count) {
        // Takes one byte whatever it is, then the continuation bytes (10xxxxxx) after it, so a
        // character is never split. "aéb" cut to 2 characters keeps 3 bytes, as é takes two.
        ++end;
        while (end < text.size() && (std::uint8_t(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

}  // namespace

// ---- The screen ----------------------------------------------------------------------

Canvas& ScreenCanvas() {
    return S().screen;
}

void ResizeScreenCanvas(int width, int height) {
    Canvas& screen = S().screen;
    // Without this an unchanged size would still cost a copy of the whole screen. A new size must
    // be no smaller than the screen, since every screen pixel is copied across.
    if (screen.width == width && screen.height == height) return;
    // The screen's pixels stay where they are, at the top left; the bar is drawn afresh.
    Canvas resized(width, height);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) resized.At(x, y) = screen.At(x, y);
    // Moves into the same object, so references from ScreenCanvas stay good; pointers to its
    // pixels do not.
    screen = std::move(resized);
}

bool Composing() {
    return S().composing;
}

Rect ComposeClip() {
    return S().composeClip;
}

void SetComposing(bool composing, const Rect& area) {
    State& s = S();
    s.composing = composing;
    // Stored when a composition ends as well, because Drawable goes on using it.
    s.composeClip = area;
    if (composing) return;
    // Drops the pixels only, not the ids, so the handles remain valid. Pointers that BitmapPixels
    // gave for these large pictures end here; a picture of exactly KEPT_PICTURE_PIXELS is kept.
    std::erase_if(s.bitmaps, [](const auto& entry) {
        const Canvas& image = entry.second;
        return image.width * image.height > KEPT_PICTURE_PIXELS;
    });
}

// ---- Shapes --------------------------------------------------------------------------

bool SameInArea(const Canvas& a, const Canvas& b, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        // One offset serves both canvases, so they must be equally wide and the area must lie
        // inside both.
        const std::size_t start = std::size_t(y) * a.width + area.left;
        const auto row = a.pixels.begin() + std::ptrdiff_t(start);
        if (!std::equal(row, row + (area.right - area.left),
                        b.pixels.begin() + std::ptrdiff_t(start)))
            return false;
    }
    return true;
}

// The part of `canvas` drawing may reach: on the screen, only the area being composed.
static Rect Drawable(const Canvas& canvas) {
    const Rect whole{0, 0, canvas.width, canvas.height};
    // The screen is recognised by its address, so a copy of it is drawn on without the
    // composition's limit.
    return &canvas == &ScreenCanvas() ? Intersect(whole, ComposeClip()) : whole;
}

// The shapes below all draw through this, and it does their clipping: they may pass rectangles
// that reach past the canvas. An empty intersection draws nothing.
void FillRect(Canvas& canvas, const Rect& rect, std::uint32_t colour, const Rect& clip) {
    const Rect area = Intersect(Intersect(rect, clip), Drawable(canvas));
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) canvas.At(x, y) = colour;
}

// The frame lies inside the rectangle, whose right and bottom edges are exclusive: for 0, 0, 10, 5
// the last row is y 4 and the last column x 9.
void FrameRect(Canvas& canvas, const Rect& rect, std::uint32_t colour, const Rect& clip) {
    FillRect(canvas, Rect{rect.left, rect.top, rect.right, rect.top + 1}, colour, clip);
    FillRect(canvas, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour, clip);
    FillRect(canvas, Rect{rect.left, rect.top, rect.left + 1, rect.bottom}, colour, clip);
    FillRect(canvas, Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, colour, clip);
}

void DrawRaisedFace(Canvas& canvas, const Rect& rect, const Rect& clip) {
    FillRect(canvas, rect, COLOUR_FACE, clip);
    // The bevel lies one pixel in, leaving the outer ring to the black frame drawn last.
    const Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    // The white lines stop one pixel short, so the top right and bottom left corners belong to the
    // shadow. In a 10 by 10 face at 0, 0 the white top line covers x 1 to 7 and the shadow column
    // is x 8.
    FillRect(canvas, Rect{inner.left, inner.top, inner.right - 1, inner.top + 1}, COLOUR_WHITE,
             clip);
    FillRect(canvas, Rect{inner.left, inner.top, inner.left + 1, inner.bottom - 1}, COLOUR_WHITE,
             clip);
    FillRect(canvas, Rect{inner.left, inner.bottom - 1, inner.right, inner.bottom}, COLOUR_SHADOW,
             clip);
    FillRect(canvas, Rect{inner.right - 1, inner.top, inner.right, inner.bottom}, COLOUR_SHADOW,
             clip);
    FrameRect(canvas, rect, COLOUR_BLACK, clip);
}

// The added `radius` makes the limit nearly (radius + 1/2) squared, which rounds the outline. For
// radius 2 the limit is 6: the point (2, 1), at 5, is filled and (2, 2), at 8, is not. Radius 0
// fills one pixel.
void FillCircle(Canvas& canvas, int centreX, int centreY, int radius, std::uint32_t colour,
                const Rect& clip) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius)
                FillRect(canvas,
                         Rect{centreX + dx, centreY + dy, centreX + dx + 1, centreY + dy + 1},
                         colour, clip);
}

// Each row is two pixels narrower than the one before, down to a single pixel: width 7 gives 4
// rows of 7, 5, 3 and 1. An even width comes out one pixel narrower, 8 drawing the same arrow as
// 7. An up arrow has the same rows in reverse order.
void FillArrow(Canvas& canvas, int centreX, int centreY, int width, bool down, std::uint32_t colour,
               const Rect& clip) {
    const int rows = (width + 1) / 2;
    for (int row = 0; row < rows; ++row) {
        const int half = (width - 1) / 2 - row;  // the widest row first for a down arrow
        const int y = centreY - rows / 2 + (down ? row : rows - 1 - row);
        FillRect(canvas, Rect{centreX - half, y, centreX + half + 1, y + 1}, colour, clip);
    }
}

void CopyCanvas(Canvas& target, int x, int y, const Canvas& source, const Rect& clip) {
    // The area never exceeds the source's size, so the reads below stay inside it. Source and
    // target should be different canvases: an overlapping copy could read pixels it has just
    // written, which is why BlockCopy copies the screen first.
    const Rect area = Intersect(Intersect(Rect{x, y, x + source.width, y + source.height}, clip),
                                Drawable(target));
    for (int ty = area.top; ty < area.bottom; ++ty)
        for (int tx = area.left; tx < area.right; ++tx)
            target.At(tx, ty) = source.At(tx - x, ty - y);
}

// ---- Text ------------------------------------------------------------------------------

std::vector<std::string> WrapText(std::string_view text, int width, bool wordBreak) {
    // There is always at least one line: empty text gives one empty line, and "a" followed by a
    // line break gives "a" and an empty line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Takes off the carriage return of a CR LF line end, which would otherwise be measured and
        // drawn as text.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (!wordBreak) {
            lines.emplace_back(paragraph);
        } else {
            // Words are kept whole; the spaces where a line breaks are dropped, the spaces
            // inside a line (two after a full stop) are kept.
            std::string line;
            std::size_t i = 0;
            while (i < paragraph.size()) {
                std::size_t wordStart = paragraph.find_first_not_of(' ', i);
                // Only spaces are left: the word is empty, `wordEnd` becomes the end too, and the
                // loop stops after this round.
                if (wordStart == std::string_view::npos) wordStart = paragraph.size();
                std::size_t wordEnd = paragraph.find(' ', wordStart);
                if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
                const std::string_view spaces = paragraph.substr(i, wordStart - i);
                const std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
                std::string candidate = line;
                candidate.append(spaces).append(word);
                // The first word of a line is taken without measuring, so a word wider than
                // `width` gets a line of its own and runs over, and is not broken up.
                if (line.empty() || TextWidth(candidate) <= width) {
                    line = std::move(candidate);
                } else {
                    lines.push_back(line);
                    // The spaces before the word are left behind here, so the new line starts at
                    // the word.
                    line = std::string(word);
                }
                i = wordEnd;
            }
            // Also adds the line of an empty paragraph, which keeps blank lines in the text.
            lines.push_back(line);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Returns the height of all the lines, including those clipped away or below the rectangle, so the
// result does not depend on what is being repainted.
int DrawTextInRect(Canvas& canvas, const Rect& rect, std::string_view text, TextAlign align,
                   bool wordBreak, std::uint32_t colour, const Rect& clip, bool bold) {
    const std::vector<std::string> lines = WrapText(text, rect.right - rect.left, wordBreak);
    const int lineHeight = TextLineHeight();
    const Rect area = Intersect(Intersect(clip, rect), Drawable(canvas));
    int y = rect.top;
    for (const std::string& line : lines) {
        if (!line.empty() && !ClipEmpty(area) && y < area.bottom) {
            int x = rect.left;
            // Negative for a line wider than the rectangle. With -10, centred text starts 5 pixels
            // to the left and loses both ends to the clip, while right-aligned text loses its
            // beginning.
            const int spare = rect.right - rect.left - TextWidth(line, bold);
            if (align == TextAlign::CENTER) x += spare / 2;
            if (align == TextAlign::RIGHT) x += spare;
            DrawTextLine(canvas, x, y, line, colour, area, bold);
        }
        y += lineHeight;
    }
    return int(lines.size()) * lineHeight;
}

// Centres the height of one line: in a rectangle 20 high, a line of 14 starts 3 pixels down. If
// the line is taller than the rectangle, `top` lies above it and only `clip` cuts the text there.
void DrawLabel(Canvas& canvas, const Rect& rect, std::string_view text, TextAlign align,
               std::uint32_t colour, const Rect& clip, bool bold) {
    const int top = rect.top + (rect.bottom - rect.top - TextLineHeight()) / 2;
    DrawTextInRect(canvas, Rect{rect.left, top, rect.right, rect.bottom}, text, align, false,
                   colour, clip, bold);
}

// ---- Bitmaps and resources --------------------------------------------------------------

const Canvas* BitmapPixels(Bitmap bitmap) {
    // Gives the decoded pixels, decoding them again if the end of a composition dropped them; null
    // for an unknown handle or a failed decode. Adding other bitmaps to the map does not move this
    // one, so the pointer holds until SetComposing or ResetDrawing removes it.
    const int id = BitmapResourceId(bitmap);
    if (id == 0) return nullptr;
    State& s = S();
    auto found = s.bitmaps.find(id);
    if (found == s.bitmaps.end()) {
        auto decoded = LoadBitmapResource(id);
        if (!decoded) return nullptr;
        found = s.bitmaps.emplace(id, std::move(decoded->image)).first;
    }
    return &found->second;
}

// Handle 0x10005 gives 5, but only if LoadBitmap has accepted that id. 0 can mean "no bitmap"
// because LoadBitmap refuses id 0.
int BitmapResourceId(Bitmap bitmap) {
    const std::uint32_t handle = std::uint32_t(bitmap);
    if (handle < BITMAP_HANDLE_BASE) return 0;
    const int id = int(handle - BITMAP_HANDLE_BASE);
    return S().bitmapIds.count(id) ? id : 0;
}

bool BrushColour(Brush brush, std::uint32_t* colour) {
    // For any other brush `*colour` is left as it was, so callers must look at the result first.
    if (brush != WHITE_BRUSH) return false;
    *colour = COLOUR_WHITE;
    return true;
}

Instance ProgramInstance() {
    return PROGRAM_INSTANCE;
}

Bitmap LoadBitmap(Instance, int id) {
    if (id <= 0 || id > 0xFFFF) return Bitmap::NONE;
    State& s = S();
    if (!s.bitmapIds.count(id)) {
        // Decoded at once and not at the first drawing, so that a missing or broken picture gives
        // NONE here. The id is recorded only after that succeeds, which means a failed load is
        // tried again next time.
        auto decoded = LoadBitmapResource(id);
        if (!decoded) return Bitmap::NONE;
        s.bitmapIds.insert(id);
        s.bitmaps.emplace(id, std::move(decoded->image));
    }
    return Bitmap(BITMAP_HANDLE_BASE + std::uint32_t(id));
}

// The handle is the resource id itself. Only the presence of the icon group is checked; nothing is
// decoded.
Icon LoadIcon(Instance, int id) {
    if (id <= 0 || id > 0xFFFF) return Icon::NONE;
    if (!FindResource(RESOURCE_ICON_GROUP, std::uint16_t(id))) return Icon::NONE;
    return Icon(std::uint32_t(id));
}

// `capacity` counts a terminator, as for a character buffer: 5 allows 4 characters, and 1 or less
// leaves room for none. A missing string also gives an empty one.
std::string LoadString(Instance, int id, int capacity) {
    if (capacity <= 1) return {};
    const auto text = LoadStringResource(id);
    return text ? CutToCharacters(*text, capacity - 1) : std::string();
}

Brush GetStockBrush(int stockObject) {
    return stockObject == STOCK_WHITE_BRUSH ? WHITE_BRUSH : Brush::NONE;
}

bool DeleteBitmap(Bitmap bitmap) {
    // Bitmaps are shared by id and kept: deleting one is a no-op callers may rely on.
    return BitmapResourceId(bitmap) != 0;
}

// ---- Surfaces ---------------------------------------------------------------------------

Surface NewScreenSurface(int originX, int originY, const Rect& clip) {
    return NewSurface(true, originX, originY, clip);
}

// Fills all of the surface's visible part; a memory surface is ignored, since its bitmap is
// shared.
void FillSurface(Surface surface, std::uint32_t colour) {
    const SurfaceRecord* record = FindSurface(surface);
    if (!record || !record->onScreen) return;
    FillRect(ScreenCanvas(),
             Rect{record->clip.left, record->clip.top, record->clip.right, record->clip.bottom},
             colour, record->clip);
}

// The argument is not used. The new surface has nothing to copy from until SelectBitmap gives it a
// bitmap.
Surface CreateCompatibleSurface(Surface) {
    return NewSurface(false, 0, 0, Rect{0, 0, 0, 0});
}

Bitmap SelectBitmap(Surface surface, Bitmap bitmap) {
    SurfaceRecord* record = FindSurface(surface);
    if (!record || record->onScreen) return Bitmap::NONE;
    const Bitmap previous = record->selected;
    // The handle is not checked here; an unknown one makes the later BlockCopy return false. The
    // previous bitmap is returned so that a caller can put it back.
    record->selected = bitmap;
    return previous;
}

// Frees the slot for reuse; a selected bitmap is left alone, as it belongs to the shared table.
bool DeleteSurface(Surface surface) {
    SurfaceRecord* record = FindSurface(surface);
    if (!record) return false;
    *record = SurfaceRecord{};
    return true;
}

bool BlockCopy(Surface target, int x, int y, int width, int height, Surface source, int sourceX,
               int sourceY, std::uint32_t operation) {
    // False means a wrong operation, surface or bitmap. A copy that is clipped away entirely, or
    // put off to a later composition, still returns true.
    if (operation != COPY_SOURCE) return false;
    const SurfaceRecord* to = FindSurface(target);
    const SurfaceRecord* from = FindSurface(source);
    // Memory surfaces hold shared bitmaps, so they are only ever copied from.
    if (!to || !from || !to->onScreen) return false;
    Canvas& screen = ScreenCanvas();
    const Canvas* pixels = from->onScreen ? &screen : BitmapPixels(from->selected);
    if (!pixels) return false;
    // The source's own origin and edges: pixels outside it are left alone.
    const int fromX = from->onScreen ? from->originX + sourceX : sourceX;
    const int fromY = from->onScreen ? from->originY + sourceY : sourceY;
    const Rect area =
        Intersect(Intersect(to->clip, Rect{to->originX + x, to->originY + y,
                                           to->originX + x + width, to->originY + y + height}),
                  Drawable(screen));
    // Added to a screen position, the shift gives the source position. With the target's origin at
    // 10, x 5 and sourceX 2, it is 2 - 15 = -13: screen column 15 reads source column 2, and the
    // source's column 0 would lie at 13, the left limit of `readable`.
    const int shiftX = fromX - (to->originX + x), shiftY = fromY - (to->originY + y);
    const Rect readable =
        Intersect(area, Rect{-shiftX, -shiftY, pixels->width - shiftX, pixels->height - shiftY});
    if (ClipEmpty(readable)) return true;
    if (pixels == &screen) {
        // Outside the area being composed the screen still holds the last frame, not
        // this one's lower layers: such a copy waits for a composition of the whole.
        const Rect read{readable.left + shiftX, readable.top + shiftY, readable.right + shiftX,
                        readable.bottom + shiftY};
        const Rect inside = Intersect(read, ComposeClip());
        if (inside.left != read.left || inside.top != read.top || inside.right != read.right ||
            inside.bottom != read.bottom) {
            MarkScreenDirty();
            return true;
        }
        const Canvas copy = screen;  // a copy within the screen may overlap itself
        for (int ty = readable.top; ty < readable.bottom; ++ty)
            for (int tx = readable.left; tx < readable.right; ++tx)
                screen.At(tx, ty) = copy.At(tx + shiftX, ty + shiftY);
        return true;
    }
    for (int ty = readable.top; ty < readable.bottom; ++ty)
        for (int tx = readable.left; tx < readable.right; ++tx)
            screen.At(tx, ty) = pixels->At(tx + shiftX, ty + shiftY);
    return true;
}

int DrawText(Surface surface, std::string_view text, const Rect* rect, std::uint32_t format) {
    const SurfaceRecord* record = FindSurface(surface);
    if (!record || !record->onScreen || !rect) return 0;
    // The rectangle is given relative to the surface's origin, but drawing and `clip` use screen
    // coordinates.
    const Rect onScreen{rect->left + record->originX, rect->top + record->originY,
                        rect->right + record->originX, rect->bottom + record->originY};
    const TextAlign align = (format & TEXT_CENTER) ? TextAlign::CENTER : TextAlign::LEFT;
    // Returns the height of the wrapped text even if the clip is empty, so a paint begun outside a
    // composition still measures properly.
    return DrawTextInRect(ScreenCanvas(), onScreen, text, align, (format & TEXT_WORD_BREAK) != 0,
                          COLOUR_BLACK, record->clip);
}

// ---- Painting ---------------------------------------------------------------------------

Surface BeginPaint(Window window, PaintInfo* paint) {
    WindowRecord* record = FindWindow(window);
    // `paint` is not filled in on this path, so its surface must not be relied on.
    if (!record) return Surface::NONE;
    // All drawing happens while the screen is composed; a paint begun at another time
    // draws nothing and asks for a composition instead.
    Rect clip{0, 0, 0, 0};
    if (Composing())
        clip = VisibleClipOf(window);
    else
        MarkScreenDirty();
    const Rect screen = ScreenRectOf(window);
    const Surface surface = NewScreenSurface(screen.left, screen.top, clip);
    const bool erase = record->needsErase;
    bool erased = false;
    if (erase) {
        // Cleared before the message goes out, so that a paint begun while the background is being
        // erased does not send it again.
        record->needsErase = false;
        erased = SendMessage(window, MSG_ERASE_BACKGROUND, WParam(surface), 0) != 0;
    }
    if (paint) {
        paint->surface = surface;
        GetClientRect(window, &paint->paintRect);
        // Stays true only if an erase was due and the window's procedure answered 0, which leaves
        // the background to the caller.
        paint->erase = erase && !erased;
    }
    return surface;
}

// Gives back the slot BeginPaint took; without it the table fills up and NewSurface fails. A
// caller that passed no `paint` to BeginPaint has to delete the returned surface itself.
void EndPaint(Window, const PaintInfo* paint) {
    if (paint) DeleteSurface(paint->surface);
}

void ResetDrawing() {
    // Canvas, surfaces and bitmaps go together, so no handle or ScreenCanvas reference may be kept
    // across this.
    state.reset();
}
