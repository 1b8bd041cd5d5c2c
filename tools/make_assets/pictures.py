"""The full-size pictures: banner, About logo, credits, mascot, win and lose screens, splash."""
import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import formats
import lettering as L

SS = 4  # supersampling for shapes and big letters; small text is drawn at 1x
ORANGE_TOP = (255, 214, 70)
ORANGE_BOTTOM = (244, 112, 12)
OUTLINE_BROWN = (70, 28, 6)


def _save(out, name, image, bpp=8, dither=False):
    indices, palette = formats.quantize(image, 1 << bpp, dither)
    formats.write_bmp(out / f"{name}.bmp", indices, palette, bpp)


def _title_letters(canvas, centre, size):
    """The program's name in the banner's lettering, on a supersampled canvas."""
    fnt = L.font("cartoon", size * SS)
    L.cartoon_text(canvas, "Tarnovelle", fnt, (centre[0] * SS, centre[1] * SS), ORANGE_TOP,
                   ORANGE_BOTTOM, outline=OUTLINE_BROWN, outline_width=2.2 * SS,
                   shadow=(90, 90, 110), shadow_offset=(2 * SS, 2 * SS), spacing=SS // 2)


def banner():
    w, h = 240, 45
    img = Image.new("RGB", (w * SS, h * SS), (255, 255, 255))
    _title_letters(img, (117, 22), 38)
    return L.downsample(img, (w, h))


def about_logo():
    w, h = 240, 80
    img = Image.new("RGB", (w * SS, h * SS), (255, 255, 255))
    _title_letters(img, (120, 40), 42)
    return L.downsample(img, (w, h))


def author_credit():
    img = Image.new("RGB", (180, 26), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.text((90, 13), "a game by the Tarnovelle team", fill=(20, 130, 40),
           font=L.font("script", 17), anchor="mm")
    return img


def maker_credit():
    img = Image.new("RGB", (129, 71), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.text((64, 14), "Made by", fill=(0, 0, 0), font=L.font("sans", 11), anchor="mm")
    d.text((64, 35), "Northlight Games", fill=(0, 0, 0), font=L.font("sans_bold", 12), anchor="mm")
    d.text((64, 56), "www.northlight.example", fill=(0, 0, 0), font=L.font("sans", 10),
           anchor="mm")
    return img


def mascot():
    w, h = 73, 100
    img = Image.new("RGB", (w * SS, h * SS), (255, 255, 255))
    d = ImageDraw.Draw(img)
    s = SS
    d.ellipse([26 * s, 6 * s, 46 * s, 28 * s], fill=(250, 205, 160), outline=(0, 0, 0), width=s)
    d.rectangle([24 * s, 28 * s, 48 * s, 58 * s], fill=(255, 220, 0), outline=(0, 0, 0), width=s)
    d.rectangle([24 * s, 58 * s, 48 * s, 92 * s], fill=(30, 70, 200), outline=(0, 0, 0), width=s)
    return L.downsample(img, (w, h))


def won():
    w, h = 240, 268
    img = Image.new("RGB", (w * SS, h * SS), (240, 250, 200))
    fnt = L.font("rounded", 56 * SS)
    L.cartoon_text(img, "you won", fnt, (120 * SS, 120 * SS), (255, 255, 255), (250, 250, 250),
                   outline=(230, 60, 150), outline_width=3 * SS, shadow=None)
    img = L.downsample(img, (w, h))
    d = ImageDraw.Draw(img)
    d.text((236, 262), "Click OK to play again...", fill=(0, 0, 0),
           font=L.font("sans_bold", 10), anchor="rs")
    return img


def lost():
    w, h = 240, 268
    img = Image.new("RGB", (w * SS, h * SS), (60, 60, 120))
    fnt = L.font("rounded", 56 * SS)
    L.cartoon_text(img, "you lost", fnt, (120 * SS, 120 * SS), (0, 0, 0), (20, 20, 20),
                   outline=(255, 255, 255), outline_width=3 * SS, shadow=None, shine=False)
    img = L.downsample(img, (w, h))
    d = ImageDraw.Draw(img)
    d.text((236, 262), "Click OK to play again...", fill=(255, 255, 255),
           font=L.font("sans_bold", 10), anchor="rs")
    return img


def splash():
    w, h = 240, 320
    img = Image.new("RGB", (w, h), (250, 140, 20))
    d = ImageDraw.Draw(img)
    for k in range(-12, 12):
        x = k * 40
        d.polygon([(x, 0), (x + 20, 0), (x + 20 + h, h), (x + h, h)], fill=(60, 170, 60))
    d.text((122, 152), "NORTHLIGHT", fill=(0, 0, 0), font=L.font("sans_bold", 26), anchor="mm")
    d.text((120, 150), "NORTHLIGHT", fill=(255, 255, 255), font=L.font("sans_bold", 26),
           anchor="mm")
    d.rounded_rectangle([80, 168, 160, 190], radius=11, fill=(255, 255, 255), outline=(0, 0, 0))
    d.text((120, 179), "games", fill=(0, 0, 0), font=L.font("sans_bold", 14), anchor="mm")
    return img


def make_all(out):
    _save(out, "banner", banner())
    _save(out, "about_logo", about_logo())
    _save(out, "author_credit", author_credit())
    _save(out, "maker_credit", maker_credit())
    _save(out, "mascot", mascot())
    _save(out, "won", won())
    _save(out, "lost", lost())
    _save(out, "splash", splash(), bpp=4)
