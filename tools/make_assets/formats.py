"""File writers for the generator: palette BMPs, the icon, 8-bit PCM WAVs, and the quantiser."""
import struct

import numpy as np
from PIL import Image


def _info_header(width, height, bpp, image_size, colours):
    # BITMAPINFOHEADER: 40 bytes, one plane, BI_RGB, 2835 px/m (72 dpi), full colour table.
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, image_size, 2835, 2835,
                       colours, 0)


def _pack_rows(indices, bpp):
    """Packs an index array into bottom-up rows padded to four bytes."""
    height, width = indices.shape
    if bpp == 8:
        packed = indices.astype(np.uint8)
    elif bpp == 4:
        padded = indices if width % 2 == 0 else np.pad(indices, ((0, 0), (0, 1)))
        packed = ((padded[:, 0::2] << 4) | padded[:, 1::2]).astype(np.uint8)
    elif bpp == 1:
        padded = np.pad(indices, ((0, 0), (0, (-width) % 8)))
        packed = np.packbits(padded.astype(np.uint8), axis=1)
    else:
        raise ValueError(f"unsupported depth {bpp}")
    stride = (packed.shape[1] + 3) // 4 * 4
    rows = np.zeros((height, stride), np.uint8)
    rows[:, :packed.shape[1]] = packed
    return rows[::-1].tobytes()


def _colour_table(palette, bpp):
    count = 1 << bpp
    if len(palette) > count:
        raise ValueError(f"{len(palette)} colours do not fit {bpp} bits")
    table = list(palette) + [(0, 0, 0)] * (count - len(palette))
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table), count


def write_bmp(path, indices, palette, bpp):
    """Writes an uncompressed bottom-up palette BMP of exactly `bpp` bits per pixel."""
    indices = np.asarray(indices)
    if indices.max() >= len(palette):
        raise ValueError(f"{path}: index beyond the palette")
    height, width = indices.shape
    table, count = _colour_table(palette, bpp)
    pixels = _pack_rows(indices, bpp)
    offset = 14 + 40 + len(table)
    data = (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) +
            _info_header(width, height, bpp, len(pixels), count) + table + pixels)
    with open(path, "wb") as f:
        f.write(data)


def write_ico(path, images):
    """Writes an icon file of opaque 4-bit images; `images` holds (indices, palette) pairs."""
    blobs = []
    for indices, palette in images:
        height, width = indices.shape
        table, _ = _colour_table(palette, 4)
        xor = _pack_rows(indices, 4)
        mask = _pack_rows(np.zeros_like(indices), 1)  # all zero: every pixel opaque
        # An icon image stores the XOR and AND masks one above the other: double height.
        blobs.append(_info_header(width, height * 2, 4, len(xor) + len(mask), 16) + table + xor +
                     mask)
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (indices, _), blob in zip(images, blobs):
        height, width = indices.shape
        out += struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blobs))


def nearest(pixels, palette):
    """Index of the nearest palette colour for each of an (N, 3) array of pixels."""
    pal = np.asarray(palette, np.float64)
    pixels = np.asarray(pixels, np.float64)
    out = np.empty(len(pixels), np.int64)
    for i in range(0, len(pixels), 8192):
        chunk = pixels[i:i + 8192]
        out[i:i + 8192] = ((chunk[:, None, :] - pal[None, :, :]) ** 2).sum(axis=2).argmin(axis=1)
    return out


def _error_diffusion(rgb, palette):
    """Floyd-Steinberg onto a fixed palette, serpentine, so gradients keep their shape."""
    pal = np.asarray(palette, np.float64)
    work = rgb.astype(np.float64).copy()
    h, w, _ = work.shape
    out = np.zeros((h, w), np.int64)
    for y in range(h):
        xs = range(w) if y % 2 == 0 else range(w - 1, -1, -1)
        step = 1 if y % 2 == 0 else -1
        for x in xs:
            old = np.clip(work[y, x], 0, 255)
            k = int(((pal - old) ** 2).sum(axis=1).argmin())
            out[y, x] = k
            err = old - pal[k]
            if 0 <= x + step < w:
                work[y, x + step] += err * (7 / 16)
            if y + 1 < h:
                if 0 <= x - step < w:
                    work[y + 1, x - step] += err * (3 / 16)
                work[y + 1, x] += err * (5 / 16)
                if 0 <= x + step < w:
                    work[y + 1, x + step] += err * (1 / 16)
    return out


def quantize(image, colours=256, dither=False, keep=((255, 255, 255), (0, 0, 0))):
    """Reduces an RGB picture to at most `colours` entries; returns (indices, palette).

    libimagequant picks the palette; the pixels are then mapped onto it here, exactly,
    because its own remapping always dithers and flat cartoon colours should stay flat.
    """
    rgb = image.convert("RGB")
    # Through RGBA with full alpha: an RGB image's unused fourth byte would reach the
    # quantiser as transparency.
    chosen = rgb.convert("RGBA").quantize(colors=colours, method=Image.Quantize.LIBIMAGEQUANT)
    full = chosen.getpalette()
    pal = np.array([full[3 * i:3 * i + 3] for i in np.unique(np.asarray(chosen))], np.int64)
    # Colours that must stay exact (the white behind a picture meets the white screen).
    arr = np.asarray(rgb)
    flat = arr.reshape(-1, 3)
    for colour in keep:
        if (flat == colour).all(axis=1).any():
            pal[((pal - np.array(colour)) ** 2).sum(axis=1).argmin()] = colour
    pal = np.unique(pal, axis=0)
    if dither:
        indices = _error_diffusion(arr, pal)
    else:
        indices = nearest(flat, pal).reshape(arr.shape[:2])
    used, indices = np.unique(indices, return_inverse=True)
    palette = [tuple(int(v) for v in pal[i]) for i in used]
    return indices.reshape(arr.shape[:2]).astype(np.uint8), palette


def exact_indices(rgb, palette):
    """Maps an RGB array whose colours are all in `palette` to palette indices."""
    rgb = np.asarray(rgb)[:, :, :3].astype(np.int32)
    keys = (rgb[:, :, 0] << 16) | (rgb[:, :, 1] << 8) | rgb[:, :, 2]
    out = np.full(keys.shape, -1, np.int32)
    for i, (r, g, b) in enumerate(palette):
        out[keys == ((r << 16) | (g << 8) | b)] = i
    if (out < 0).any():
        raise ValueError("colour missing from the palette")
    return out.astype(np.uint8)


def write_wav(path, samples, rate, length):
    """Writes mono 8-bit unsigned PCM of exactly `length` samples from floats in [-1, 1]."""
    samples = np.asarray(samples, np.float64)
    if len(samples) != length:
        raise ValueError(f"{path}: {len(samples)} samples, expected {length}")
    if np.abs(samples).max() > 1.0:
        raise ValueError(f"{path}: clipped")
    # 128 is silence; keep exact zeros at exactly 128 so the edges carry no offset.
    data = (np.round(samples * 127.0) + 128).astype(np.uint8).tobytes()
    pad = b"\0" if len(data) % 2 else b""  # RIFF chunks are word-aligned
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" +
            struct.pack("<I", len(data)) + data + pad)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
