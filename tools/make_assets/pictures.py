"""The title pictures: banner, About logo, credit lines, mascot and the publisher's splash."""
import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import completion
import figures
import formats
import lettering as L

SS = 4  # supersampling for shapes and big letters; small text is drawn at 1x
ORANGE = ((255, 224, 80), (246, 108, 8))  # top and bottom of the title letters
OUTLINE_BROWN = (74, 30, 6)
SHADOW = (92, 88, 120)
WHITE = (255, 255, 255)


def _save(out, name, image, bpp=8, dither=False):
    indices, palette = formats.quantize(image, 1 << bpp, dither)
    formats.write_bmp(out / f"{name}.bmp", indices, palette, bpp)


def _title_letters(canvas, centre, size):
    """The program's name in bold orange cartoon letters, on a supersampled canvas."""
    fnt = L.font("title", size * SS)
    L.cartoon_text(canvas, "Tarnovelle", fnt, (centre[0] * SS, centre[1] * SS), ORANGE,
                   OUTLINE_BROWN, 2.0 * SS, shadow=SHADOW, shadow_offset=(2 * SS, 2 * SS),
                   shine=0.8, anchor="ms")


def banner():
    """240 x 45 on white. The title screen draws it 3 pixels right of the edge, so the
    letters are centred on x = 117 to sit in the middle of the screen."""
    w, h = 240, 45
    img = Image.new("RGB", (w * SS, h * SS), WHITE)
    _title_letters(img, (117, 34), 37)
    return L.downsample(img, (w, h))


def _clouds(w, h, seed):
    """A soft, cloudy ground of many pastel colours (fixed seed: same every run)."""
    rng = np.random.default_rng(seed)
    pastels = [(255, 182, 206), (255, 236, 150), (170, 220, 255), (190, 244, 190),
               (214, 190, 255), (255, 206, 160)]
    img = Image.new("RGB", (w, h), (236, 244, 255))
    layer = ImageDraw.Draw(img)
    for k in range(26):
        cx, cy = rng.uniform(-0.1, 1.1) * w, rng.uniform(-0.2, 1.2) * h
        r = rng.uniform(0.12, 0.28) * w
        layer.ellipse([cx - r, cy - r * 0.6, cx + r, cy + r * 0.6], fill=pastels[k % 6])
    img = img.filter(ImageFilter.GaussianBlur(w * 0.05))
    # White puffs on top: clusters of round blobs, softened less.
    puffs = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(puffs)
    for _ in range(7):
        cx, cy = rng.uniform(0, 1) * w, rng.uniform(0.1, 0.9) * h
        for _ in range(5):
            x, y = cx + rng.uniform(-0.06, 0.06) * w, cy + rng.uniform(-0.08, 0.08) * h
            r = rng.uniform(0.025, 0.05) * w
            d.ellipse([x - r, y - r, x + r, y + r], fill=200)
    puffs = puffs.filter(ImageFilter.GaussianBlur(w * 0.012))
    L.paint(img, WHITE, puffs)
    return img


def about_logo():
    w, h = 240, 80
    img = _clouds(w * SS, h * SS, seed=165)
    _title_letters(img, (120, 54), 42)
    return L.downsample(img, (w, h))


def author_credit():
    """A one-line credit in green script, drawn at its final size so the strokes stay crisp."""
    w, h = 180, 26
    img = Image.new("RGB", (w * SS, h * SS), WHITE)
    fnt = L.fit_font("script", "a game by the Tarnovelle team", 172 * SS, 19 * SS)
    L.cartoon_text(img, "a game by the Tarnovelle team", fnt, (90 * SS, 19 * SS),
                   ((40, 170, 60), (10, 110, 40)), (255, 255, 255), 0, shadow=(186, 224, 190),
                   shadow_offset=(SS, SS), anchor="ms")
    return L.downsample(img, (w, h))


def maker_credit():
    w, h = 129, 71
    img = Image.new("RGB", (w, h), WHITE)
    d = ImageDraw.Draw(img)
    black = (0, 0, 0)
    d.text((64, 17), "Made by", fill=black, font=L.font("sans", 11), anchor="ms")
    d.text((64, 39), "Northlight Games", fill=black, font=L.font("sans_bold", 12), anchor="ms")
    d.text((64, 60), "www.northlight.example", fill=black, font=L.font("sans", 10), anchor="ms")
    return img


def mascot():
    return figures.mascot(SS)


SPLASH_PALETTE = [
    (0, 0, 0), (255, 255, 255), (252, 142, 18), (58, 170, 58),  # black, white, stripes
    (255, 196, 120), (150, 214, 140),  # stripe colours half way to white
    (126, 71, 9), (29, 85, 29),  # half way to black
    (128, 128, 128), (64, 64, 64), (192, 192, 192),  # greys for the letter edges
    (236, 112, 8), (40, 140, 44),  # stripe edges
    (255, 226, 150), (46, 46, 46), (220, 220, 220),
]


def splash():
    """Broad diagonal stripes and the publisher's logo, in sixteen fixed colours."""
    w, h = 240, 320
    s = SS
    img = Image.new("RGB", (w * s, h * s), SPLASH_PALETTE[2])
    d = ImageDraw.Draw(img)
    band = 46
    for k in range(-10, 12):
        x = k * 2 * band
        d.polygon([(x * s, 0), ((x + band) * s, 0), ((x + band + h) * s, h * s),
                   ((x + h) * s, h * s)], fill=SPLASH_PALETTE[3])
    # The logo plate: a soft dark halo behind the letters keeps them clear of the stripes.
    cy = 150
    word = L.fit_font("sans_bold", "NORTHLIGHT", 212 * s, 34 * s, stroke=2 * s)
    L.cartoon_text(img, "NORTHLIGHT", word, (120 * s, cy * s), WHITE, (0, 0, 0), 2 * s,
                   shadow=(0, 0, 0), shadow_offset=(4 * s, 4 * s), anchor="ms")
    # The second word in a white pill-shaped label with a black edge and shadow.
    pill = [(70 * s, (cy + 12) * s), (170 * s, (cy + 40) * s)]
    shadow = [(p[0] + 4 * s, p[1] + 4 * s) for p in pill]
    d.rounded_rectangle(shadow, radius=14 * s, fill=(0, 0, 0))
    d.rounded_rectangle(pill, radius=14 * s, fill=(0, 0, 0))
    inner = [(pill[0][0] + 2 * s, pill[0][1] + 2 * s), (pill[1][0] - 2 * s, pill[1][1] - 2 * s)]
    d.rounded_rectangle(inner, radius=12 * s, fill=WHITE)
    d.text((120 * s, (cy + 34) * s), "GAMES", fill=(0, 0, 0), font=L.font("sans_bold", 20 * s),
           anchor="ms")
    d.text((120 * s, (cy + 72) * s), "presents", fill=WHITE, font=L.font("sans_bold", 13 * s),
           anchor="ms", stroke_width=s * 2, stroke_fill=(0, 0, 0))
    return L.downsample(img, (w, h))


def _save_fixed(out, name, image, palette, bpp):
    """Maps a picture onto a palette of our choosing (no quantiser guesswork)."""
    arr = np.asarray(image.convert("RGB")).reshape(-1, 3)
    indices = formats.nearest(arr, palette).reshape(image.size[1], image.size[0])
    formats.write_bmp(out / f"{name}.bmp", indices.astype(np.uint8), palette, bpp)


def make_all(out):
    _save(out, "banner", banner())
    _save(out, "about_logo", about_logo())
    _save(out, "author_credit", author_credit())
    _save(out, "maker_credit", maker_credit())
    _save(out, "mascot", mascot())
    _save(out, "won", completion.won(SS))
    _save(out, "lost", completion.lost(SS))
    _save_fixed(out, "splash", splash(), SPLASH_PALETTE, 4)
