"""Cartoon figures: the leaping mascot, victory and thumbs-down hands, sad faces."""
import math

from PIL import Image

import lettering as L

SKIN = (255, 212, 168)
SKIN_SHADE = (232, 168, 120)
SHIRT = (255, 214, 0)
SHIRT_SHADE = (236, 160, 0)
TROUSERS = (40, 84, 212)
TROUSERS_SHADE = (24, 50, 150)
HAIR = (120, 62, 20)
SHOE = (70, 36, 16)
MOUTH = (150, 20, 30)
TONGUE = (240, 100, 110)
INK = (24, 20, 30)


def mascot(scale):
    """A laughing man in mid-leap, arms flung wide, on white (73 x 100 pixels)."""
    w, h = 73, 100
    img = Image.new("RGB", (w * scale, h * scale), (255, 255, 255))
    pen = L.Pen(img, scale, line=1.1, ink=INK)
    # Shadow on the ground, well below the feet: he is in the air.
    pen.ellipse((16, 93, 58, 98), (214, 218, 226), line=0)
    # Back leg, trailing behind, bent at the knee.
    pen.capsule([(32, 60), (22, 72), (10, 76)], 9, TROUSERS_SHADE)
    pen.ellipse((2, 71, 13, 80), SHOE)
    # Back arm, up and out to the left.
    pen.capsule([(29, 38), (17, 30), (7, 19)], 6.5, SHIRT_SHADE)
    pen.capsule([(12, 24), (6, 17)], 5, SKIN_SHADE)
    pen.ellipse((1, 11, 10, 20), SKIN)
    # Body: shirt, belt, trousers.
    pen.polygon([(27, 35), (46, 35), (47, 58), (27, 59)], SHIRT)
    pen.capsule([(42, 62), (53, 72), (51, 86)], 9.5, TROUSERS)  # front leg, knee up
    pen.polygon([(26, 56), (47, 56), (47, 64), (27, 66)], TROUSERS)
    pen.polygon([(26, 55), (47, 55), (47, 58.5), (26, 58.5)], SHOE, line=0.6)
    pen.ellipse((46, 82, 60, 91), SHOE)
    # Shirt shading on the lower right and a collar.
    pen.polygon([(41, 37), (46, 36), (46.5, 54), (41, 54)], SHIRT_SHADE, line=0)
    pen.polygon([(32, 34), (37, 39), (42, 34)], (255, 255, 255), line=0.7)
    # Front arm, up and out to the right.
    pen.capsule([(44, 38), (56, 29), (64, 18)], 6.5, SHIRT)
    pen.capsule([(60, 23), (65, 16)], 5, SKIN)
    pen.ellipse((61, 8, 71, 18), SKIN)
    # Head, thrown back a little, laughing.
    pen.ellipse((27, 8, 49, 31), SKIN)
    pen.ellipse((25.5, 17, 30, 23), SKIN)  # ear
    pen.polygon([(27, 16), (29, 9), (35, 5.5), (43, 6), (48.5, 11), (49, 16), (44, 12.5),
                 (38, 13.5), (32, 12), (29, 17.5)], HAIR)
    # Closed, crinkled eyes and raised brows.
    pen.arc((32, 15.5, 37, 20.5), 200, 340, 1.1, INK)
    pen.arc((40, 15.5, 45, 20.5), 200, 340, 1.1, INK)
    # Big open laughing mouth with a tongue.
    pen.polygon([(32, 22.5), (45, 22.5), (43, 27.5), (38.5, 29.5), (34, 27.5)], MOUTH,
                line=0.8)
    pen.ellipse((35.5, 25.5, 41.5, 29), TONGUE, line=0)
    pen.polygon([(33, 22.8), (44, 22.8), (43.3, 24.2), (33.7, 24.2)], (255, 255, 255), line=0)
    pen.ellipse((29.5, 20.5, 33, 23.5), (255, 160, 150), line=0)  # rosy cheeks
    pen.ellipse((44, 20.5, 47.5, 23.5), (255, 160, 150), line=0)
    # Motion lines behind him.
    for y, x0, x1 in ((44, 3, 14), (50, 1, 16), (56, 4, 15)):
        pen.stroke([(x0, y), (x1, y)], 1.0, (150, 160, 190))
    return L.downsample(img, (w, h))


def victory_hand(pen, cx, cy, size, angle, fill=(255, 216, 40), shade=(226, 150, 0)):
    """A hand making the V sign: two fingers up, the others folded over the thumb."""
    def pt(x, y):
        a = math.radians(angle)
        return (cx + size * (x * math.cos(a) - y * math.sin(a)),
                cy + size * (x * math.sin(a) + y * math.cos(a)))

    pen.capsule([pt(-0.05, 0.95), pt(-0.05, 1.35)], size * 0.55, shade)  # wrist
    pen.capsule([pt(-0.18, 0.1), pt(-0.42, -0.85)], size * 0.27, fill)  # index
    pen.capsule([pt(0.1, 0.1), pt(0.28, -0.9)], size * 0.27, fill)  # middle
    pen.ellipse(_box(pt(0, 0.45), size * 0.42, size * 0.5), fill)  # palm
    pen.capsule([pt(0.28, 0.25), pt(0.05, 0.38), pt(-0.2, 0.38)], size * 0.2, shade)
    pen.capsule([pt(-0.42, 0.45), pt(-0.05, 0.62)], size * 0.2, fill)  # thumb across


def thumbs_down(pen, cx, cy, size, angle, fill=(255, 212, 168), shade=(226, 160, 120),
                cuff=(90, 110, 200)):
    """A fist with the thumb pointing down."""
    def pt(x, y):
        a = math.radians(angle)
        return (cx + size * (x * math.cos(a) - y * math.sin(a)),
                cy + size * (x * math.sin(a) + y * math.cos(a)))

    pen.capsule([pt(0.7, -0.25), pt(1.3, -0.35)], size * 0.55, cuff)  # sleeve
    pen.ellipse(_box(pt(0.12, -0.25), size * 0.6, size * 0.48), fill)  # back of the fist
    for k in range(4):  # the curled fingers, one knuckle above the other
        y = -0.62 + 0.24 * k
        pen.capsule([pt(-0.38, y), pt(-0.02, y)], size * 0.22, fill if k % 2 else shade)
    pen.capsule([pt(0.02, 0.05), pt(0.0, 0.8)], size * 0.34, fill)  # the thumb, down
    pen.stroke([pt(-0.08, 0.62), pt(0.1, 0.62)], size * 0.05, shade)  # its nail


def sad_face(pen, cx, cy, r, fill=(150, 180, 255)):
    pen.ellipse((cx - r, cy - r, cx + r, cy + r), fill)
    e = r * 0.16
    for sx in (-0.35, 0.35):
        pen.ellipse((cx + sx * r - e, cy - 0.25 * r - e * 1.4, cx + sx * r + e,
                     cy - 0.25 * r + e * 1.4), INK, line=0)
    pen.arc((cx - 0.45 * r, cy + 0.25 * r, cx + 0.45 * r, cy + 0.85 * r), 200, 340,
            max(0.8, r * 0.12), INK)
    # A tear under one eye.
    pen.ellipse((cx - 0.5 * r, cy + 0.0 * r, cx - 0.3 * r, cy + 0.3 * r), (90, 170, 255),
                line=0)


def _box(centre, rx, ry):
    x, y = centre
    return (x - rx, y - ry, x + rx, y + ry)
