"""Cartoon lettering and small drawing helpers shared by the full-size pictures."""
import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_DIRS = ["/usr/share/fonts/opentype", "/usr/share/fonts/truetype"]
FONTS = {
    "cartoon": "comic-neue/ComicNeue-Bold.otf",
    "cartoon_italic": "comic-neue/ComicNeue-BoldItalic.otf",
    "sans_bold": "dejavu/DejaVuSans-Bold.ttf",
    "sans": "dejavu/DejaVuSans.ttf",
    "serif_italic": "liberation2/LiberationSerif-BoldItalic.ttf",
    "rounded": "comfortaa/Comfortaa-Bold.ttf",
    "rounded_soft": "quicksand/Quicksand-Bold.ttf",
    "script": "dancingscript/DancingScript-Bold.otf",
}


def font(name, size):
    import os
    rel = FONTS.get(name, name)
    for d in FONT_DIRS:
        path = os.path.join(d, rel)
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    raise FileNotFoundError(f"font {rel}: install the Debian package named in README.md")


def text_mask(size, text, fnt, xy, anchor="mm", spacing=0):
    """An L-mode mask of `text` drawn at `xy` (anchor as in PIL) on a canvas of `size`."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    if spacing:
        # Draw letter by letter to open up the tracking, centred as a whole.
        widths = [draw.textlength(ch, font=fnt) for ch in text]
        total = sum(widths) + spacing * (len(text) - 1)
        x = xy[0] - total / 2 if anchor[0] == "m" else xy[0]
        for ch, w in zip(text, widths):
            draw.text((x, xy[1]), ch, fill=255, font=fnt, anchor="l" + anchor[1])
            x += w + spacing
    else:
        draw.text(xy, text, fill=255, font=fnt, anchor=anchor)
    return mask


def grow(mask, radius):
    """Dilates a mask by a round pen of `radius` pixels (anti-aliased)."""
    if radius <= 0:
        return mask
    arr = np.asarray(mask, np.float32) / 255.0
    r = int(np.ceil(radius))
    out = arr.copy()
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy <= radius * radius:
                out = np.maximum(out, np.roll(np.roll(arr, dy, axis=0), dx, axis=1))
    return Image.fromarray((out * 255).astype(np.uint8))


def shift(mask, dx, dy):
    return ImageChops.offset(mask, dx, dy)


def vertical_gradient(size, top, bottom):
    w, h = size
    t = np.linspace(0, 1, h)[:, None, None]
    arr = np.array(top, np.float32) * (1 - t) + np.array(bottom, np.float32) * t
    return Image.fromarray(np.repeat(arr, w, axis=1).astype(np.uint8))


def paint(base, colour_or_image, mask):
    """Composites a colour (or an RGB image) through `mask` onto `base`, in place."""
    if isinstance(colour_or_image, tuple):
        layer = Image.new("RGB", base.size, colour_or_image)
    else:
        layer = colour_or_image
    base.paste(layer, (0, 0), mask)


def cartoon_text(base, text, fnt, xy, fill_top, fill_bottom, outline=(40, 20, 10),
                 outline_width=3.0, shadow=(0, 0, 0), shadow_offset=(3, 3), shine=True,
                 anchor="mm", spacing=0, shadow_alpha=1.0):
    """Draws outlined, shadowed letters with a top-lit fill onto an RGB image (supersampled)."""
    mask = text_mask(base.size, text, fnt, xy, anchor, spacing)
    outer = grow(mask, outline_width)
    if shadow is not None:
        sh = shift(outer, *shadow_offset)
        if shadow_alpha < 1.0:
            sh = sh.point(lambda v: int(v * shadow_alpha))
        paint(base, shadow, sh)
    paint(base, outline, outer)
    box = mask.getbbox() or (0, 0, base.size[0], base.size[1])
    grad = Image.new("RGB", base.size, fill_bottom)
    grad.paste(vertical_gradient((base.size[0], box[3] - box[1]), fill_top, fill_bottom),
               (0, box[1]))
    paint(base, grad, mask)
    if shine:
        # A pale streak along the upper left of each stroke: light from the upper left.
        inner = ImageChops.subtract(mask, shift(mask, max(2, int(outline_width)),
                                                max(2, int(outline_width))))
        inner = inner.filter(ImageFilter.GaussianBlur(outline_width * 0.4))
        inner = inner.point(lambda v: int(v * 0.75))
        paint(base, (255, 250, 225), ImageChops.multiply(inner, mask))
    return mask


def downsample(image, size):
    return image.resize(size, Image.Resampling.BOX)
