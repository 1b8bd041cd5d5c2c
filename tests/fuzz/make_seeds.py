#!/usr/bin/env python3
"""Makes the fuzzer's seed corpus from a compiled resource file: a small blob of real
resources in the same layout, and each of those resources on its own.
    make_seeds.py GAME.res OUT_DIR
The inputs that once failed are kept beside them by hand (crash-*)."""
import struct
import sys
from pathlib import Path

# (type, id, seed name): small real resources of each kind the readers decode.
WANTED = [
    (2, 105, "bitmap_tile"),      # the 20 × 20 empty hole
    (2, 163, "bitmap_preview"),   # a pattern preview
    (3, 1, "icon_image"),
    (14, 101, "icon_group"),
    (4, 102, "menu"),
    (5, 103, "dialog_about"),
    (5, 112, "dialog_board"),
    (6, 1, "string_block"),
    (10, 102, "menu_bar_record"),
    ("WAVE", 154, "sound"),       # the short select click
]


def read_name(data, offset):
    if struct.unpack_from("<H", data, offset)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def entries(data):
    offset = 0
    while offset + 32 <= len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, after = read_name(data, offset + 8)
        name, _ = read_name(data, after)
        yield kind, name, data[offset:offset + header_size + data_size], \
            data[offset + header_size:offset + header_size + data_size]
        offset = (offset + header_size + data_size + 3) & ~3


def main():
    source, out = Path(sys.argv[1]).read_bytes(), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    found = {(kind, name): (record, body) for kind, name, record, body in entries(source)}
    blob = source[:32]  # the empty lead record
    for kind, name, seed in WANTED:
        if (kind, name) not in found:
            sys.exit(f"no resource {kind}/{name} in {sys.argv[1]}")
        record, body = found[(kind, name)]
        (out / f"{seed}.bin").write_bytes(body)
        blob += record + b"\0" * (-len(record) % 4)
    (out / "small_blob.res").write_bytes(blob)


if __name__ == "__main__":
    main()
