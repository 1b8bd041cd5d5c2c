# Writes the platform tests' two small palette bitmaps by hand, so that each has exactly
# the depth it is meant to test (image tools pick the depth from the colour count).
import struct


def bmp(path, w, h, bits, palette, pixel):
    colours = 1 << bits
    pal = b''.join(struct.pack('<BBBB', c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 0)
                   for c in (palette + [0] * colours)[:colours])
    row_bytes = ((w * bits + 31) // 32) * 4
    rows = b''
    for y in reversed(range(h)):
        if bits == 8:
            row = bytes(pixel(x, y) for x in range(w))
        else:
            row = bytes((pixel(x, y) << 4) | (pixel(x + 1, y) if x + 1 < w else 0)
                        for x in range(0, w, 2))
        rows += row + b'\0' * (row_bytes - len(row))
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(rows), 2835, 2835, colours, 0)
    offset = 14 + len(header) + len(pal)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(rows), 0, 0, offset) + header + pal + rows)


# 201: a 20 × 20 red tile with a black rim, 8 bits.
bmp('red_tile.bmp', 20, 20, 8, [0xFF0000, 0x000000],
    lambda x, y: 1 if x in (0, 19) or y in (0, 19) else 0)
# 202: a 30 × 12 blue bar, 4 bits.
bmp('blue_bar.bmp', 30, 12, 4, [0x0000FF], lambda x, y: 0)
