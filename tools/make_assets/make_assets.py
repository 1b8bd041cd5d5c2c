#!/usr/bin/python3
"""Makes every picture and sound of Tarnovelle from code: run it from anywhere, same bytes every run."""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import pictures  # noqa: E402
import sounds  # noqa: E402
import tiles  # noqa: E402

RESOURCES = HERE.parent.parent / "resources"
DESKTOP_ENTRY = """[Desktop Entry]
Type=Application
Name=Tarnovelle
Comment=Jump the marbles until only one is left
Exec=tarnovelle
Icon=tarnovelle
Terminal=false
Categories=Game;BoardGame;
Keywords=peg;solitaire;marble;jump;puzzle;board;
"""


def main(argv):
    only = set(argv[1:])  # e.g. "pictures" or "sounds" to remake just one kind
    bitmaps = RESOURCES / "bitmaps"
    for d in (bitmaps, RESOURCES / "sounds", RESOURCES / "icons", RESOURCES / "desktop"):
        d.mkdir(parents=True, exist_ok=True)
    if not only or "tiles" in only:
        tiles.make_tiles(bitmaps)
        tiles.make_previews(bitmaps)
        tiles.make_separator(bitmaps)
        tiles.make_icon(RESOURCES / "icons" / "tarnovelle.ico",
                        RESOURCES / "desktop" / "tarnovelle.png",
                        RESOURCES / "desktop" / "hicolor")
        (RESOURCES / "desktop" / "tarnovelle.desktop").write_text(DESKTOP_ENTRY)
    if not only or "pictures" in only:
        pictures.make_all(bitmaps)
    if not only or "sounds" in only:
        sounds.make_all(RESOURCES / "sounds")


if __name__ == "__main__":
    main(sys.argv)
