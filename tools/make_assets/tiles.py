"""Board tiles, pattern previews, the separator line and the program icon."""
import numpy as np
from PIL import Image

import formats
from patterns import PATTERNS, PREVIEW_OVERRIDES

TILE = 20
SS = 8  # supersampling factor for the anti-aliased tiles
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
TILE_GREY = (206, 206, 206)

# Base colours chosen so the five sets also differ in lightness (CIE L* about lime 84,
# purple 66, red 52, brown 41, blue 31): players with weak colour vision can still tell
# them apart.
MARBLE_COLOURS = {
    "lime": (150, 232, 48),
    "purple": (226, 120, 236),
    "red": (238, 40, 34),
    "brown": (146, 78, 22),
    "blue": (24, 52, 200),
}
MARBLE_IDS = {"lime": 106, "brown": 107, "purple": 108, "red": 109, "blue": 111}
SELECTED_IDS = {"blue": 132, "lime": 135, "brown": 137, "purple": 139, "red": 141}
DROP_HOLE_ID = 220

LIGHT = np.array([-0.55, -0.62, 0.56])
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def _grid(size):
    """Pixel-centre coordinates of a supersampled square, in output pixels."""
    c = (np.arange(size * SS) + 0.5) / SS
    return np.meshgrid(c, c)


def _downsample(rgb):
    h, w, _ = rgb.shape
    return rgb.reshape(h // SS, SS, w // SS, SS, 3).mean(axis=(1, 3))


def _sphere(x, y, cx, cy, radius, base):
    """Shaded colour of a glossy sphere and its coverage mask."""
    base = np.array(base, np.float64)
    dx, dy = (x - cx) / radius, (y - cy) / radius
    d2 = dx * dx + dy * dy
    inside = d2 <= 1.0
    nz = np.sqrt(np.clip(1.0 - d2, 0.0, 1.0))
    lambert = np.clip(dx * LIGHT[0] + dy * LIGHT[1] + nz * LIGHT[2], 0.0, 1.0)
    shade = 0.28 + 0.85 * lambert
    colour = base[None, None, :] * shade[:, :, None]
    # Soft reflected light from the board keeps the lower right from going flat black.
    bounce = np.clip(dx * 0.5 + dy * 0.6, 0, 1) ** 2 * 0.18
    colour += base[None, None, :] * bounce[:, :, None]
    # A darker rim reads as the cartoon outline, heavier to the lower right.
    rim = np.clip((np.sqrt(d2) - 0.80) / 0.20, 0, 1) * (0.55 + 0.35 * np.clip(dx + dy, 0, 1))
    colour *= (1.0 - 0.55 * rim)[:, :, None]
    # Specular spot at the upper left.
    half = LIGHT + np.array([0, 0, 1.0])
    half /= np.linalg.norm(half)
    spec = np.clip(dx * half[0] + dy * half[1] + nz * half[2], 0, 1) ** 40
    colour = colour + (255.0 - colour) * np.clip(spec * 1.6, 0, 1)[:, :, None]
    return np.clip(colour, 0, 255), inside


def _framed_background():
    rgb = np.zeros((TILE * SS, TILE * SS, 3))
    rgb[:] = TILE_GREY
    return rgb


def _socket(rgb, x, y, with_marble):
    """The hole in the board: a dark rim and a shaded hollow lit from the upper left."""
    cx = cy = TILE / 2
    radius = 7.6
    dx, dy = (x - cx) / radius, (y - cy) / radius
    d = np.sqrt(dx * dx + dy * dy)
    hollow = d <= 1.0
    if with_marble:
        # Only the shadow the marble casts into its socket, to the lower right.
        sx, sy = (x - cx - 0.9) / 7.7, (y - cy - 0.9) / 7.7
        shadow = np.clip(1.0 - np.sqrt(sx * sx + sy * sy), 0, 1)
        strength = np.clip(shadow * 6, 0, 1) * 0.35
        rgb *= (1.0 - strength)[:, :, None]
        return
    # Concave: the upper-left wall is in shade, the lower right catches the light.
    facing = np.clip(dx * 0.6 + dy * 0.7, -1, 1)
    level = 70 + 60 * (facing + 1) / 2 * np.clip(d * 1.2, 0, 1)
    spot = np.exp(-(((x - cx - 2.4) ** 2 + (y - cy - 2.6) ** 2) / 2.2))
    level = level + (200 - level) * spot * 0.8
    colour = np.repeat(level[:, :, None], 3, axis=2)
    ring = (d > 0.84) & hollow
    colour[ring] = 12
    rgb[hollow] = colour[hollow]


def _frame(tile):
    tile[0, :] = tile[-1, :] = tile[:, 0] = tile[:, -1] = BLACK
    return tile


def empty_hole_rgb():
    x, y = _grid(TILE)
    rgb = _framed_background()
    _socket(rgb, x, y, with_marble=False)
    return _frame(np.round(_downsample(rgb)))


# The hole Hint marks: a warm glow around the socket, bright against the grey board and
# the marbles of every colour set, and no marble anywhere, so it cannot pass for one.
HINT_GLOW = (255, 214, 40)

def hint_hole_rgb():
    x, y = _grid(TILE)
    rgb = _framed_background()
    rgb[:] = HINT_GLOW
    _socket(rgb, x, y, with_marble=False)
    # The hollow lit warm too, so that the hole reads as lit up, not only framed.
    d = np.sqrt((x - TILE / 2) ** 2 + (y - TILE / 2) ** 2)
    inner = d <= 7.6 * 0.84
    rgb[inner] += (np.array(HINT_GLOW, np.float64) - rgb[inner]) * 0.35
    return _frame(np.round(_downsample(rgb)))


def drop_hole_rgb():
    """The hole a carried marble would jump into: the empty hole on a lit white tile."""
    x, y = _grid(TILE)
    rgb = np.zeros((TILE * SS, TILE * SS, 3))
    rgb[:] = WHITE
    _socket(rgb, x, y, with_marble=False)
    return _frame(np.round(_downsample(rgb)))


def marble_rgb(name):
    x, y = _grid(TILE)
    rgb = _framed_background()
    _socket(rgb, x, y, with_marble=True)
    colour, inside = _sphere(x, y, TILE / 2, TILE / 2, 7.0, MARBLE_COLOURS[name])
    rgb[inside] = colour[inside]
    return _frame(np.round(_downsample(rgb)))


def selected_rgb(name):
    x, y = _grid(TILE)
    base = np.array(MARBLE_COLOURS[name], np.float64)
    rgb = np.zeros((TILE * SS, TILE * SS, 3))
    rgb[:] = base * 0.30  # the corners: a dark shade of the same colour
    colour, inside = _sphere(x, y, TILE / 2, TILE / 2, TILE / 2, base)
    rgb[inside] = colour[inside]
    return np.round(_downsample(rgb))


def _tile_palette(tiles):
    """One palette for every tile, so neighbouring cells never shift colour."""
    fixed = [WHITE, BLACK, TILE_GREY]
    stack = np.concatenate([t.reshape(-1, 3) for t in tiles]).astype(np.uint8)
    keys = {tuple(c) for c in stack.tolist()} - set(fixed)
    rest = np.array(sorted(keys), np.uint8).reshape(1, -1, 3)
    _, palette = formats.quantize(Image.fromarray(rest), 256 - len(fixed))
    return fixed + palette


def _map_to_palette(rgb, palette):
    return formats.nearest(rgb.reshape(-1, 3), palette).reshape(rgb.shape[:2]).astype(np.uint8)


def make_tiles(out_dir):
    tiles = {104: np.full((TILE, TILE, 3), 255.0), 105: empty_hole_rgb()}
    for name, bid in MARBLE_IDS.items():
        tiles[bid] = marble_rgb(name)
    for name, bid in SELECTED_IDS.items():
        tiles[bid] = selected_rgb(name)
    palette = _tile_palette(list(tiles.values()))
    names = {104: "tile_no_hole", 105: "tile_empty_hole"}
    names.update({bid: f"marble_{n}" for n, bid in MARBLE_IDS.items()})
    names.update({bid: f"selected_{n}" for n, bid in SELECTED_IDS.items()})
    # Drawn in the colours the other tiles already share, so that adding it moved none of them.
    tiles[DROP_HOLE_ID] = drop_hole_rgb()
    names[DROP_HOLE_ID] = "tile_drop_hole"
    for bid, rgb in tiles.items():
        formats.write_bmp(out_dir / f"{names[bid]}.bmp", _map_to_palette(rgb, palette), palette, 8)
    # A palette of its own (the tiles' fixed colours first), so that adding it left every other
    # tile as it was.
    hint = hint_hole_rgb()
    hint_palette = _tile_palette([hint])
    formats.write_bmp(out_dir / "tile_hint_hole.bmp", _map_to_palette(hint, hint_palette),
                      hint_palette, 8)


PREVIEW_FILES = {144: 1, 145: 2, 163: 3, 183: 4, 184: 5, 185: 6, 189: 7, 190: 8, 188: 9,
                 195: 10, 196: 11, 198: 12, 203: 13, 200: 14, 204: 15}


def preview_indices(bid):
    """The exact preview drawing: black ring, white inside, a 2x2 square per cell."""
    WHITE_I, BLACK_I, RED_I = 0, 1, 2
    img = np.full((35, 35), WHITE_I, np.uint8)
    img[0, :] = img[-1, :] = img[:, 0] = img[:, -1] = BLACK_I
    rows = [list(r) for r in PATTERNS[bid]]
    for (i, j), cell in PREVIEW_OVERRIDES.get(bid, {}).items():
        rows[i - 1][j - 1] = cell
    for i in range(1, 11):
        for j in range(1, 11):
            cell = rows[i - 1][j - 1]
            if cell != ".":
                img[3 * i:3 * i + 2, 3 * j:3 * j + 2] = RED_I if cell == "X" else BLACK_I
    return img


def make_previews(out_dir):
    for bid, number in PREVIEW_FILES.items():
        formats.write_bmp(out_dir / f"preview_{number:02d}.bmp", preview_indices(bid),
                          [WHITE, BLACK, (255, 0, 0)], 8)


def make_separator(out_dir):
    formats.write_bmp(out_dir / "separator.bmp", np.zeros((1, 240), np.uint8), [(0, 0, 255)], 4)


ICON_PALETTE = [BLACK, (192, 192, 192), (226, 34, 30), (128, 16, 16), WHITE, (160, 160, 160),
                (255, 110, 100)]


# The sizes a desktop's icon theme looks for (hicolor); each is drawn at its own size.
DESKTOP_ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def _icon_geometry(size):
    """Frame width, cross half-width and extent, bevel width and centre half-width, in pixels.

    16 and 32 are the hand-tuned originals; every other size keeps their proportions on whole
    pixels, so a 256 is as sharp as the 32 rather than the 32 magnified.
    """
    if size == 16:
        return 1, 2, 3, 13, 1, 1
    if size == 32:
        return 1, 5, 5, 27, 1, 2
    lo = round(size * 5 / 32)
    return (max(1, size // 64), round(size * 5 / 32), lo, size - lo,
            max(1, round(size / 32)), max(1, round(size / 16)))


def icon_indices(size):
    """Black frame, light-grey square, a red plus with a small black square near its centre."""
    k, grey, red, dark_red, white, shade, pink = range(7)
    frame, arm, lo, hi, bevel, s = _icon_geometry(size)
    img = np.full((size, size), grey, np.uint8)
    img[:frame, :] = img[-frame:, :] = img[:, :frame] = img[:, -frame:] = k
    c = size // 2
    cross = np.zeros((size, size), bool)
    cross[c - arm:c + arm, lo:hi] = True
    cross[lo:hi, c - arm:c + arm] = True
    img[cross] = red
    # Lit from the upper left: pale on the edges facing up and left, dark facing down and right.
    outside = ~cross
    up = left = down = right = np.zeros_like(cross)
    for step in range(1, bevel + 1):
        up = up | np.roll(outside, step, axis=0)
        left = left | np.roll(outside, step, axis=1)
        down = down | np.roll(outside, -step, axis=0)
        right = right | np.roll(outside, -step, axis=1)
    if size != 16:  # the 16's arms are too thin for both edges
        img[cross & (up | left)] = pink
    img[cross & (down | right)] = dark_red
    img[c - s:c + s, c - s:c + s] = k
    return img


def make_icon(icon_path, png_path, theme_dir):
    images = [(icon_indices(16), ICON_PALETTE), (icon_indices(32), ICON_PALETTE)]
    formats.write_ico(icon_path, images)
    palette = np.array(ICON_PALETTE, np.uint8)
    Image.fromarray(palette[icon_indices(32)]).save(png_path, optimize=False)
    for size in DESKTOP_ICON_SIZES:
        out = theme_dir / f"{size}x{size}" / "apps" / "tarnovelle.png"
        out.parent.mkdir(parents=True, exist_ok=True)
        Image.fromarray(palette[icon_indices(size)]).save(out, optimize=False)
