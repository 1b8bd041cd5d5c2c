"""Lettering and outlined cartoon shapes shared by the full-size pictures."""
import os

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_DIRS = ["/usr/share/fonts/opentype", "/usr/share/fonts/truetype"]
# Debian packages: fonts-leckerli-one, fonts-comfortaa, fonts-quicksand, fonts-dancingscript,
# fonts-dejavu-core.
FONTS = {
    "title": "leckerli-one/LeckerliOne-Regular.ttf",
    "rounded": "comfortaa/Comfortaa-Bold.ttf",
    "rounded_narrow": "quicksand/Quicksand-Bold.ttf",
    "script": "dancingscript/DancingScript-Bold.otf",
    "sans": "dejavu/DejaVuSans.ttf",
    "sans_bold": "dejavu/DejaVuSans-Bold.ttf",
}


def font(name, size):
    rel = FONTS.get(name, name)
    for d in FONT_DIRS:
        path = os.path.join(d, rel)
        if os.path.exists(path):
            return ImageFont.truetype(path, int(round(size)))
    raise FileNotFoundError(f"font {rel}: install the Debian package named in README.md")


def fit_font(name, text, max_width, size, stroke=0):
    """The largest size up to `size` at which `text` fits in `max_width` pixels."""
    while size > 6:
        fnt = font(name, size)
        left, _, right, _ = fnt.getbbox(text, stroke_width=int(stroke))
        if right - left <= max_width:
            return fnt
        size -= 1
    return font(name, size)


def text_mask(size, text, fnt, xy, anchor="mm", stroke=0, angle=0.0):
    """An L mask of `text` at `xy`, widened by a round `stroke`, turned `angle` degrees
    anticlockwise about `xy`."""
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).text(xy, text, fill=255, font=fnt, anchor=anchor,
                              stroke_width=int(round(stroke)), stroke_fill=255)
    if angle:
        mask = mask.rotate(angle, resample=Image.Resampling.BICUBIC, center=xy)
    return mask


def shift(mask, dx, dy):
    """Moves a mask without wrapping it round the edges."""
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (int(dx), int(dy)))
    return out


def vertical_gradient(size, top, bottom, y0=0, y1=None):
    """An RGB image shading from `top` at row y0 to `bottom` at row y1."""
    w, h = size
    y1 = h if y1 is None else y1
    t = np.clip((np.arange(h) - y0) / max(1, y1 - y0), 0, 1)[:, None, None]
    arr = np.array(top, np.float32) * (1 - t) + np.array(bottom, np.float32) * t
    return Image.fromarray(np.repeat(arr, w, axis=1).astype(np.uint8))


def paint(base, colour_or_image, mask):
    """Composites a colour (or an RGB image) through `mask` onto `base`, in place."""
    if isinstance(colour_or_image, tuple):
        layer = Image.new("RGB", base.size, colour_or_image)
    else:
        layer = colour_or_image
    base.paste(layer, (0, 0), mask)


def scale_mask(mask, factor):
    return mask.point(lambda v: int(v * factor))


def cartoon_text(base, text, fnt, xy, fill, outline, outline_width, shadow=None,
                 shadow_offset=(0, 0), shine=0.0, anchor="mm", angle=0.0, shadow_blur=0):
    """Outlined, shadowed letters lit from the upper left, drawn onto `base`.

    `fill` is a colour or a (top, bottom) pair for a vertical gradient over the letters.
    """
    mask = text_mask(base.size, text, fnt, xy, anchor, 0, angle)
    outer = text_mask(base.size, text, fnt, xy, anchor, outline_width, angle)
    if shadow is not None:
        sh = shift(outer, *shadow_offset)
        if shadow_blur:
            sh = sh.filter(ImageFilter.GaussianBlur(shadow_blur))
        paint(base, shadow, sh)
    paint(base, outline, outer)
    if isinstance(fill[0], tuple):
        box = mask.getbbox() or (0, 0) + base.size
        grad = vertical_gradient(base.size, fill[0], fill[1], box[1], box[3])
        paint(base, grad, mask)
    else:
        paint(base, fill, mask)
    if shine:
        # A pale edge along the upper left of every stroke.
        d = max(2, int(outline_width * 0.8))
        edge = ImageChops.subtract(mask, shift(mask, d, d))
        edge = edge.filter(ImageFilter.GaussianBlur(d * 0.5))
        paint(base, (255, 252, 235), scale_mask(ImageChops.multiply(edge, mask), shine))
    return outer


def downsample(image, size):
    return image.resize(size, Image.Resampling.BOX)


class Pen:
    """Cartoon shapes with a dark outline on a supersampled RGB image.

    Coordinates and widths are in final pixels; `scale` is the supersampling factor.
    Each shape is drawn as its outline grown by `line` pixels first, then its fill,
    so later shapes overlap earlier ones the way inked drawings do.
    """

    def __init__(self, image, scale, line=1.0, ink=(24, 20, 30)):
        self.image, self.s, self.line, self.ink = image, scale, line, ink
        self.draw = ImageDraw.Draw(image)

    def _p(self, pts):
        return [(x * self.s, y * self.s) for x, y in pts]

    def ellipse(self, box, fill, line=None):
        line = self.line if line is None else line
        x0, y0, x1, y1 = [v * self.s for v in box]
        g = line * self.s
        if g:
            self.draw.ellipse([x0 - g, y0 - g, x1 + g, y1 + g], fill=self.ink)
        self.draw.ellipse([x0, y0, x1, y1], fill=fill)

    def capsule(self, pts, width, fill, line=None):
        """A thick polyline with round ends and joints (limbs, fingers)."""
        line = self.line if line is None else line
        passes = ([(line, self.ink)] if line else []) + [(0, fill)]
        for grow, colour in passes:
            w = (width + 2 * grow) * self.s
            p = self._p(pts)
            self.draw.line(p, fill=colour, width=int(round(w)), joint="curve")
            for x, y in p:
                r = w / 2
                self.draw.ellipse([x - r, y - r, x + r, y + r], fill=colour)

    def polygon(self, pts, fill, line=None):
        line = self.line if line is None else line
        p = self._p(pts)
        if line:
            w = 2 * line * self.s
            self.draw.polygon(p, fill=self.ink)
            self.draw.line(p + p[:1], fill=self.ink, width=int(round(w)), joint="curve")
            for x, y in p:
                r = w / 2
                self.draw.ellipse([x - r, y - r, x + r, y + r], fill=self.ink)
        self.draw.polygon(p, fill=fill)

    def stroke(self, pts, width, colour):
        """A plain line with round ends and no outline (mouths, eyebrows, creases)."""
        p = self._p(pts)
        w = width * self.s
        self.draw.line(p, fill=colour, width=max(1, int(round(w))), joint="curve")
        for x, y in (p[0], p[-1]):
            r = w / 2
            self.draw.ellipse([x - r, y - r, x + r, y + r], fill=colour)

    def arc(self, box, start, end, width, colour):
        x0, y0, x1, y1 = [v * self.s for v in box]
        self.draw.arc([x0, y0, x1, y1], start, end, fill=colour,
                      width=max(1, int(round(width * self.s))))
