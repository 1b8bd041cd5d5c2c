"""The two Completion pictures, 240 x 268 each: the won screen and the lost screen."""
import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw

import figures
import lettering as L

W, H = 240, 268
SLANT = 14  # degrees: the socket field, the phrases and the big words all lean this way


def _diagonal(s):
    """0 at the top-left corner, 1 at the bottom-right, along the slant."""
    y, x = np.mgrid[0:H * s, 0:W * s] / s
    t = (x + y * 0.9) / (W + H * 0.9)
    return t


def _ramp(t, stops):
    """Colours along `t` through (position, colour) stops."""
    pos = [p for p, _ in stops]
    out = np.zeros(t.shape + (3,))
    for c in range(3):
        out[..., c] = np.interp(t, pos, [col[c] for _, col in stops])
    return Image.fromarray(out.astype(np.uint8))


def _socket_field(img, s, outline, inner, opacity, keep_clear=None):
    """A slanting lattice of marble sockets: an outlined hollow with a pale glint."""
    ring = Image.new("L", img.size, 0)
    hollow = Image.new("L", img.size, 0)
    glint = Image.new("L", img.size, 0)
    dr, dh, dg = ImageDraw.Draw(ring), ImageDraw.Draw(hollow), ImageDraw.Draw(glint)
    a = math.radians(-SLANT)
    step, r = 27.0, 8.5
    for i in range(-8, 18):
        for j in range(-8, 18):
            u, v = i * step, j * step + (i % 2) * step / 2
            x = 120 + u * math.cos(a) - v * math.sin(a) - 100
            y = u * math.sin(a) + v * math.cos(a) - 60
            if not (-r < x < W + r and -r < y < H + r):
                continue
            if keep_clear and keep_clear(x, y):
                continue
            box = [(x - r) * s, (y - r) * s, (x + r) * s, (y + r) * s]
            dr.ellipse(box, fill=255)
            inset = 1.6 * s
            dh.ellipse([box[0] + inset, box[1] + inset, box[2] - inset, box[3] - inset],
                       fill=255)
            g = [(x + 1.5) * s, (y + 1.8) * s, (x + 5) * s, (y + 5) * s]
            dg.ellipse(g, fill=255)
    ring = ImageChops.subtract(ring, hollow)
    L.paint(img, inner, L.scale_mask(hollow, opacity))
    L.paint(img, (255, 255, 255), L.scale_mask(glint, opacity * 0.8))
    L.paint(img, outline, L.scale_mask(ring, opacity))


def _hollow_words(img, s, text, fnt, xy, colour, width, angle):
    """Letters drawn as an outline, the ground showing palely through them."""
    outer = L.text_mask(img.size, text, fnt, xy, "mm", width, angle)
    inner = L.text_mask(img.size, text, fnt, xy, "mm", 0, angle)
    L.paint(img, (255, 255, 255), L.scale_mask(outer, 0.7))
    L.paint(img, colour, ImageChops.subtract(outer, inner))


def _small_print(img, text, xy, fill, edge):
    """'Click OK to play again...' drawn at its final size, crisp, with a 1-pixel edge."""
    ImageDraw.Draw(img).text(xy, text, fill=fill, font=L.font("sans_bold", 11), anchor="rs",
                             stroke_width=1, stroke_fill=edge)


def won(s):
    img = _ramp(_diagonal(s), [(0.0, (196, 238, 160)), (0.45, (246, 248, 176)),
                               (0.85, (255, 255, 236)), (1.0, (255, 255, 255))])
    # Keep the middle, behind the words, free of sockets so the words stand out.
    clear = lambda x, y: abs((y - 112) * math.cos(math.radians(SLANT)) +  # noqa: E731
                             (x - 120) * math.sin(math.radians(SLANT))) < 44
    _socket_field(img, s, (46, 160, 60), (226, 246, 200), 0.9, clear)
    # Two ribbons of the word, each twice, fitting between the edges.
    ribbon = "congratulations  congratulations"
    congrats = L.fit_font("rounded_narrow", ribbon, 228 * s, 16 * s)
    for y in (34, 228):
        _hollow_words(img, s, ribbon, congrats, (120 * s, y * s), (244, 120, 8), 1.5 * s,
                      SLANT)
    pen = L.Pen(img, s, line=1.2)
    for x, y, size, angle in ((214, 66, 17, 16), (24, 146, 16, -14), (60, 196, 14, 8),
                              (214, 152, 14, 20)):
        figures.victory_hand(pen, x, y, size, angle)
    big = L.font("rounded", 62 * s)
    for word, (x, y) in (("you", (96, 88)), ("won", (140, 142))):
        L.cartoon_text(img, word, big, (x * s, y * s), (255, 255, 255), (236, 60, 150),
                       3.5 * s, shadow=(120, 40, 90), shadow_offset=(3 * s, 3 * s),
                       angle=SLANT, shadow_blur=s)
    img = L.downsample(img, (W, H))
    _small_print(img, "Click OK to play again...", (235, 262), (0, 0, 0), (255, 255, 255))
    return img


def lost(s):
    t = _diagonal(s)
    # Soft-edged bands: pale pink-grey, blue, purple, black, grey.
    bands = [(0.00, (228, 212, 218)), (0.16, (224, 206, 216)), (0.20, (150, 168, 226)),
             (0.30, (120, 140, 220)), (0.34, (64, 84, 196)), (0.46, (56, 70, 180)),
             (0.50, (104, 56, 160)), (0.62, (90, 44, 140)), (0.66, (22, 18, 32)),
             (0.86, (14, 12, 22)), (0.90, (96, 96, 108)), (1.00, (120, 120, 130))]
    img = _ramp(t, bands)
    clear = lambda x, y: abs((y - 116) * math.cos(math.radians(SLANT)) +  # noqa: E731
                             (x - 120) * math.sin(math.radians(SLANT))) < 40
    _socket_field(img, s, (70, 120, 255), (30, 30, 70), 0.55, clear)
    pen = L.Pen(img, s, line=1.2)
    for x, y, size, angle in ((30, 34, 17, -10), (216, 116, 15, 14), (104, 232, 15, 6)):
        figures.thumbs_down(pen, x, y, size, angle)
    for x, y, r in ((210, 24, 11), (28, 128, 11), (214, 206, 10)):
        figures.sad_face(pen, x, y, r)
    phrase = L.font("rounded", 13 * s)
    for text, (x, y), fill in (("try again!", (136, 34), (255, 255, 255)),
                               ("too bad", (38, 68), (255, 255, 255)),
                               ("oh well", (44, 222), (255, 230, 250)),
                               ("what a shame", (170, 190), (255, 255, 255))):
        L.cartoon_text(img, text, phrase, (x * s, y * s), fill, (30, 20, 60), 1.2 * s,
                       angle=SLANT)
    big = L.font("rounded", 56 * s)
    for word, (x, y) in (("you", (92, 96)), ("lost", (146, 148))):
        L.cartoon_text(img, word, big, (x * s, y * s), (10, 10, 16), (255, 255, 255),
                       3.5 * s, shadow=(0, 0, 0), shadow_offset=(3 * s, 3 * s), angle=SLANT,
                       shadow_blur=2 * s)
    img = L.downsample(img, (W, H))
    _small_print(img, "Click OK to play again...", (235, 262), (255, 255, 255), (0, 0, 0))
    return img
